// Writing, moving and trashing files through the action commands, with the file manager
// released for them: what lands where, what the trash records, and the places that are
// refused with nothing changed.

#include <gtest/gtest.h>

#include "domains/app_control/released_program_fixture.hpp"

namespace mirevast::app_control {
namespace {

using testing::message_of;

// Exercises the write, move and delete commands on real files below the test's home folder, using
// the file manager's key. Each test compares the command's answer, either a plain text or the
// error object built by message_of, and then reads the disk or the newest audit row, since an
// answer alone doesn't show what changed. SetUp places a program called nautilus in the test's bin
// folder and releases the file manager with all three file rights, so later refusals come from the
// path or the file, unless a test narrows the release itself.
class FileActionsTest : public ReleasedProgramTest {
 protected:
  void SetUp() override {
    ReleasedProgramTest::SetUp();
    argv_writer("nautilus");
    release("file_manager", {"file_write", "file_move", "file_delete"});
    std::filesystem::create_directories(home("Dokumente"));
  }

  Json write(const std::string& path, const std::string& contents, bool overwrite = false) {
    return call("app_control_write_file", {{"appKey", "file_manager"},
                                           {"path", path},
                                           {"contents", contents},
                                           {"overwrite", overwrite}});
  }
};

TEST_F(FileActionsTest, AFileIsWrittenOnceThenRefusedThenTrashedWithItsPlaceRecorded) {
  const std::string written = home("Dokumente/n.txt").string();
  EXPECT_EQ(write("Dokumente/n.txt", "Hallo"), written + " angelegt");
  EXPECT_EQ(file_text(written), "Hallo");
  // The same path again without overwrite is refused, and the text on disk must still be the first
  // one. The refusal names the full path although the request was relative to home.
  EXPECT_EQ(write("Dokumente/n.txt", "Anders"),
            message_of("„" + written +
                       "“ gibt es schon. Sag ausdrücklich, dass die Datei ersetzt werden soll."));
  EXPECT_EQ(file_text(written), "Hallo");
  EXPECT_EQ(last_audit()["riskLevel"], "medium");
  // Replacing answers with the same word as creating, so only the content check below shows that
  // the old text is gone.
  EXPECT_EQ(write("Dokumente/n.txt", "Anders", true), written + " angelegt");
  EXPECT_EQ(file_text(written), "Anders");

  EXPECT_EQ(call("app_control_delete_file", {{"appKey", "file_manager"}, {"path", written}}),
            written + " in den Papierkorb verschoben");
  EXPECT_FALSE(std::filesystem::exists(written));
  // The info file lets a desktop put the file back, so it must name the original place. The
  // newline in the search pins the end of the path; a longer path with the same beginning would
  // not match.
  EXPECT_NE(file_text(home("data/Trash/info/n.txt.trashinfo")).find("Path=" + written + "\n"),
            std::string::npos);
  EXPECT_EQ(last_audit()["riskLevel"], "high");
  EXPECT_EQ(call("app_control_delete_file", {{"appKey", "file_manager"}, {"path", written}}),
            message_of("„" + written + "“ gibt es nicht."));
}

TEST_F(FileActionsTest, AMoveIntoAFolderKeepsTheNameAndNeverReplaces) {
  // These two answers go unchecked, but the content checks at the end fail if either file was not
  // written.
  write("a.txt", "A");
  write("Dokumente/a.txt", "alt");
  // An existing folder as the target means a move into it under the old name: a.txt to Dokumente
  // becomes Dokumente/a.txt, which is taken, so the move is refused.
  EXPECT_EQ(call("app_control_move_file",
                 {{"appKey", "file_manager"}, {"from", "a.txt"}, {"to", "Dokumente"}}),
            message_of("„" + home("Dokumente/a.txt").string() +
                       "“ gibt es schon. Sag ausdrücklich, dass die Datei ersetzt werden soll."));
  // Works only because the refused move left a.txt in place; the target now names a free file
  // instead of a folder.
  EXPECT_EQ(call("app_control_move_file",
                 {{"appKey", "file_manager"}, {"from", "a.txt"}, {"to", "Dokumente/b.txt"}}),
            "nach " + home("Dokumente/b.txt").string() + " verschoben");
  EXPECT_EQ(file_text(home("Dokumente/b.txt")), "A");
  EXPECT_EQ(file_text(home("Dokumente/a.txt")), "alt");
  // Both ends are bad here. The answer speaks of the missing source and not of the target outside
  // home, which fixes the order of the two checks.
  EXPECT_EQ(call("app_control_move_file",
                 {{"appKey", "file_manager"}, {"from", "fehlt.txt"}, {"to", "/etc/x"}}),
            message_of("„" + home("fehlt.txt").string() + "“ gibt es nicht."));
}

TEST_F(FileActionsTest, PlacesOutsideTheHomeFolderAndOfCredentialsAreRefusedUntouched) {
  std::filesystem::create_directories(home(".ssh"));
  std::ofstream(home(".ssh/authorized_keys")) << "key";
  std::filesystem::create_symlink(home(".ssh/authorized_keys"), home("notiz.txt"));
  const std::string database =
      (home("data/com.kelmaro.app") / "mirevast.db").string();  // the program's own data
  // Endings shared by the refusals below; each message puts the requested path in front, quoted as
  // it was given and not resolved.
  const std::string outside =
      "“ liegt außerhalb deines eigenen Benutzerordners. Dort ändert "
      "Mirevast nichts.";
  const std::string credential =
      "“ liegt in einem Bereich, in dem Zugangsdaten gespeichert "
      "werden. Mirevast öffnet dort nichts.";
  EXPECT_EQ(write("../x.txt", "x"), message_of("„../x.txt" + outside));
  // The home folder itself counts as outside: only places below it can be written.
  EXPECT_EQ(write(home().string(), "x"), message_of("„" + home().string() + outside));
  EXPECT_EQ(write(".ssh/config", "x"), message_of("„.ssh/config" + credential));
  EXPECT_EQ(write(database, "x"), message_of("„" + database + credential));
  EXPECT_EQ(
      write("-rf", "x"),
      message_of("„-rf“ ist keine Datei und keine Webadresse, sondern ein Programmschalter."));
  EXPECT_EQ(
      write("Fehlt/n.txt", "x"),
      message_of(
          "„Fehlt/n.txt“ ist keine Datei und keine Webadresse, sondern ein Programmschalter."));
  // A link in the last part is not written through, with or without replacing.
  EXPECT_EQ(write("notiz.txt", "x"),
            message_of("„" + home("notiz.txt").string() +
                       "“ gibt es schon. Sag ausdrücklich, dass die Datei ersetzt werden soll."));
  // With overwrite the request gets past the refusal for existing files and fails at the write
  // itself, hence the different message.
  EXPECT_EQ(write("notiz.txt", "x", true),
            message_of("Der Dateivorgang ist fehlgeschlagen: " + home("notiz.txt").string() +
                       ": Das ist eine Verknüpfung, durch die ich nicht schreibe"));
  // The link's target must keep its content; a write that followed notiz.txt would have left "x"
  // here.
  EXPECT_EQ(file_text(home(".ssh/authorized_keys")), "key");
  EXPECT_FALSE(std::filesystem::exists(home("../x.txt")));
  // A refused write must not leave the missing parent folder behind either.
  EXPECT_FALSE(std::filesystem::exists(home("Fehlt")));
}

// The guard fails closed: a home folder that cannot be resolved (here a link to itself) holds
// no path, so nothing is written, whether the path is given below it or in full.
TEST_F(FileActionsTest, AHomeFolderThatDoesNotResolveRefusesEveryPath) {
  const auto loop = home("loop");
  // The link's target is its own path, so resolving it ends in an error instead of a folder.
  std::filesystem::create_symlink(loop, loop);
  ::setenv("HOME", loop.c_str(), 1);
  const std::string outside =
      "“ liegt außerhalb deines eigenen Benutzerordners. Dort ändert Mirevast nichts.";
  for (const std::string& path : {std::string("n.txt"), home("Dokumente/n.txt").string()}) {
    EXPECT_EQ(write(path, "x"), message_of("„" + path + outside)) << path;
  }
  EXPECT_FALSE(std::filesystem::exists(home("Dokumente/n.txt")));
}

TEST_F(FileActionsTest, TheFileManagerNeedsTheRightOfTheAction) {
  // A second decision replaces the first: the delete and move rights from SetUp are gone, and only
  // writing remains.
  release("file_manager", {"file_write"});
  write("a.txt", "A");
  EXPECT_EQ(
      call("app_control_delete_file", {{"appKey", "file_manager"}, {"path", "a.txt"}}),
      message_of("„file_manager“ ist freigegeben, aber ohne die Berechtigung „file_delete“."));
  // Shows two things at once: the write went through with the remaining right, and the refused
  // delete left the file alone.
  EXPECT_TRUE(std::filesystem::exists(home("a.txt")));
}

}  // namespace
}  // namespace mirevast::app_control
