// The project and file commands on a real projects folder: listing and creating projects, the
// guard's refusals through a write (the tree stays as it was), links that lead out, named pipes
// that must not hang a read, and a save that replaces the file whole.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <set>

#include "domains/coding/coding_fixture.hpp"
#include "domains/coding/project_files.hpp"
#include "support/live_database.hpp"

namespace mirevast::coding {
namespace {

namespace fs = std::filesystem;

// Runs the project and file commands against a real folder, comparing the whole JSON answer and,
// where files matter, looking at the disk without the commands. Setup goes around the guard with
// put and std::filesystem, so a test can build states that the commands themselves refuse to
// create; write goes through the guard. A refusal is compared as the complete message_of text, so
// changing a wording breaks the tests. tree_of returns the sorted relative paths of files and
// folders, so two equal snapshots prove that nothing was added or removed, but say nothing about
// contents.
std::set<std::string> tree_of(const fs::path& folder) {
  std::set<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    entries.insert(fs::relative(entry.path(), folder).string());
  }
  return entries;
}

// A folder outside the data folder, removed with the test.
class OutsideFolder {
 public:
  // The process id keeps test processes running side by side apart. Within one process each
  // instance gets the same path, so only one may be alive at a time: the first to go would delete
  // the folder of the other.
  OutsideFolder()
      : path_(fs::temp_directory_path() / ("coding-outside-" + std::to_string(::getpid()))) {
    // An earlier process with the same id may have left its folder behind if it ended before the
    // destructor ran.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~OutsideFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST_F(CodingCommandsTest, ANewAccountHasNoProjectsAndGetsItsFolder) {
  EXPECT_EQ(call("coding_projects"), Json::array());
  EXPECT_TRUE(fs::is_directory(projects()));
}

TEST_F(CodingCommandsTest, CreatingAProjectWritesTheStarterPageOnce) {
  // Leading spaces are trimmed from the name, while a trailing one is refused (see
  // ProjectNamesPassTheGuardFirst). The answer to a creation has a null modifiedAt; the listing
  // further down has to give a string.
  EXPECT_EQ(call("coding_create_project", {{"name", "  Demo"}}),
            (Json{{"name", "Demo"}, {"files", 1}, {"modifiedAt", nullptr}}));
  // The size is pinned because the file listing below expects the same 158 bytes; a change to the
  // starter page has to change both numbers.
  EXPECT_EQ(kStarterPage.size(), 158U);
  EXPECT_EQ(testing::file_bytes(project("Demo") / "index.html"), kStarterPage);
  // The second creation is refused, and the read that follows shows the page still has its starter
  // content.
  EXPECT_EQ(call("coding_create_project", {{"name", "Demo"}}),
            message_of("„Demo“ gibt es hier schon."));

  EXPECT_EQ(call("coding_files", {{"project", "Demo"}}),
            (Json::array({{{"path", "index.html"}, {"bytes", 158}}})));
  EXPECT_EQ(call("coding_read_file", {{"project", "Demo"}, {"path", "index.html"}}),
            Json(std::string(kStarterPage)));
  const Json listed = call("coding_projects");
  ASSERT_EQ(listed.size(), 1U);
  EXPECT_EQ(listed[0]["files"], 1);
  EXPECT_TRUE(listed[0]["modifiedAt"].is_string());
}

TEST_F(CodingCommandsTest, ProjectsAreListedInByteOrderAndBadFolderNamesAreLeftOut) {
  // CON is a device name and "ende." ends in a dot, so the guard would refuse both as project
  // names. They are made directly on disk to show that the listing drops them instead of failing.
  for (const char* name : {"alpha", "Zeta", "CON", "ende."}) {
    fs::create_directories(project(name));
  }
  std::ofstream(projects() / "datei.txt") << "x";
  // Of five entries two remain, since datei.txt is no folder. Byte order puts Zeta first: Z is
  // 0x5A and a is 0x61.
  const Json listed = call("coding_projects");
  ASSERT_EQ(listed.size(), 2U);
  EXPECT_EQ(listed[0]["name"], "Zeta");
  EXPECT_EQ(listed[1]["name"], "alpha");
}

TEST_F(CodingCommandsTest, EveryRefusedPathLeavesTheTreeAsItWas) {
  ASSERT_TRUE(call("coding_create_project", {{"name", "p"}}).is_object());
  struct Case {
    std::string path;
    std::string message;
  };
  // 32 folders and a file make 33 parts, one more than the deepest path accepted in the next test.
  // At 65 bytes the path is far below the length limit, so only its depth can be the reason.
  std::string deep;
  for (int i = 0; i < 32; ++i) {
    deep += "d/";
  }
  deep += "x";
  std::string too_long;
  // The loop adds ten bytes at a time and stops at 1010; the cut brings it to 1001, one byte over
  // the 1000 that the next test accepts.
  while (too_long.size() < 1001) {
    too_long += "abcdefghi/";
  }
  too_long.resize(1001);
  // Some expected values are less than obvious. "a/.." is refused although it does not climb above
  // the project, because it leaves no file name inside it. A bad character is reported with its
  // own part only, so "a/b?.html" shows "b?.html". The long absolute path is cut to 80 characters,
  // the slash and 79 times w, before the ellipsis. The name of 121 letters is one over the longest
  // accepted.
  const std::vector<Case> cases = {
      {"", "Ein leerer Pfad ist kein Dateiname."},
      {"   ", "Ein leerer Pfad ist kein Dateiname."},
      {"/etc/x", "Absolute Pfade sind hier nicht erlaubt: /etc/x"},
      {"C:\\x", "Absolute Pfade sind hier nicht erlaubt: C:\\x"},
      {"\\\\server\\x", "Absolute Pfade sind hier nicht erlaubt: \\\\server\\x"},
      {"a:b", "Absolute Pfade sind hier nicht erlaubt: a:b"},
      {"a/../../x", "Der Pfad führt aus dem Projekt heraus: a/../../x"},
      {"..", "Der Pfad führt aus dem Projekt heraus: .."},
      {"a/..", "Der Pfad führt aus dem Projekt heraus: a/.."},
      {"a/b?.html", "Unerlaubtes Zeichen im Namen: b?.html"},
      // What a refusal shows of the name is cleaned of controls and cut.
      {"a\tb", "Unerlaubtes Zeichen im Namen: ab"},
      {"x\x1b[2J\r\n", "Unerlaubtes Zeichen im Namen: x[2J"},
      {"/etc/\x1b]0;x\x07", "Absolute Pfade sind hier nicht erlaubt: /etc/]0;x"},
      {"/" + std::string(200, 'w'),
       "Absolute Pfade sind hier nicht erlaubt: /" + std::string(79, 'w') + "…"},
      {"Aux.txt", "„Aux.txt“ ist unter Windows ein Gerätename und keine Datei."},
      {"x/lpt9.log", "„lpt9.log“ ist unter Windows ein Gerätename und keine Datei."},
      {"a. ", "Ein Name darf nicht auf Punkt oder Leerzeichen enden: a. "},
      {"b/c.", "Ein Name darf nicht auf Punkt oder Leerzeichen enden: c."},
      {std::string(121, 'n'), "Der Pfad ist zu lang."},
      {too_long, "Der Pfad ist zu lang."},
      {deep, "Der Pfad ist zu lang."},
  };
  // Taken after the project was created, so it holds the starter page. A refusal must not leave
  // half a path either: "a/b?.html" may not leave the folder a behind.
  const auto before = tree_of(project("p"));
  for (const Case& c : cases) {
    EXPECT_EQ(write("p", c.path), message_of(c.message)) << c.path;
  }
  EXPECT_EQ(tree_of(project("p")), before);
}

TEST_F(CodingCommandsTest, AcceptedPathsLandInsideTheProject) {
  // Nine folders of 111 bytes with their slash make 999, and the z makes 1000, the longest path
  // accepted. Each part stays under the limit of 120 for a single name.
  std::string longest;
  for (int i = 0; i < 9; ++i) {
    longest += std::string(110, 'l') + "/";
  }
  longest += "z";
  // 31 folders and the file make 32 parts, the deepest path accepted.
  std::string deepest;
  for (int i = 0; i < 31; ++i) {
    deepest += "d/";
  }
  deepest += "x.txt";
  // A backslash separates folders like a slash, "." and empty parts vanish, and "s/.." cancels out
  // before anything is written. Only the exact device names are barred, so aux1.txt and .con pass.
  for (const std::string& path :
       {std::string("a\\b/c.txt"), std::string("./q//r.txt"), std::string("s/../t.txt"), longest,
        deepest, std::string(120, 'n'), std::string("aux1.txt"), std::string(".con")}) {
    // The project p was never created by a command; the first write makes its folder. Success
    // answers null.
    EXPECT_EQ(write("p", path), Json(nullptr)) << path;
  }
  EXPECT_TRUE(fs::is_regular_file(project("p") / "a" / "b" / "c.txt"));
  EXPECT_TRUE(fs::is_regular_file(project("p") / "q" / "r.txt"));
  EXPECT_TRUE(fs::is_regular_file(project("p") / "t.txt"));
  EXPECT_FALSE(fs::exists(project("p") / "s" / "t.txt"));
  EXPECT_TRUE(fs::is_regular_file(project("p") / longest));
}

TEST_F(CodingCommandsTest, ProjectNamesPassTheGuardFirst) {
  // A project name is a single part, so the slash that separates folders in a path counts here as
  // a forbidden character.
  EXPECT_EQ(call("coding_files", {{"project", " "}}),
            message_of("Ein leerer Pfad ist kein Dateiname."));
  EXPECT_EQ(call("coding_files", {{"project", "a/b"}}),
            message_of("Unerlaubtes Zeichen im Namen: a/b"));
  EXPECT_EQ(call("coding_files", {{"project", ".."}}),
            message_of("Der Pfad führt aus dem Projekt heraus: .."));
  EXPECT_EQ(call("coding_create_project", {{"name", "Demo "}}),
            message_of("Ein Name darf nicht auf Punkt oder Leerzeichen enden: Demo "));
  // A valid name without a folder is no error; it lists as empty.
  EXPECT_EQ(call("coding_files", {{"project", "nichts"}}), Json::array());
}

TEST_F(CodingCommandsTest, LinksThatLeadOutAreRefusedAndNeverFollowed) {
  const OutsideFolder outside;
  put("p", "sub/a.txt", "innen");
  // Three kinds of link: ext leads to an existing folder outside, d.html to a file whose folder
  // out2 does not exist either, and in to sub within the project. The target of in is relative, so
  // it is resolved from the folder that holds the link.
  fs::create_directory_symlink(outside.path(), project("p") / "ext");
  fs::create_symlink(outside.path() / "out2" / "n.html", project("p") / "d.html");
  fs::create_directory_symlink("sub", project("p") / "in");
  std::ofstream(outside.path() / "geheim.txt") << "draussen";

  const std::string link_message = "Der Pfad führt über eine Verknüpfung aus dem Projekt heraus: ";
  // In the second path the folder neu does not exist, and in the third the target is missing. The
  // refusal must come all the same, before anything is created through the link.
  EXPECT_EQ(write("p", "ext/x.html"), message_of(link_message + "ext/x.html"));
  EXPECT_EQ(write("p", "ext/neu/x.html"), message_of(link_message + "ext/neu/x.html"));
  EXPECT_EQ(write("p", "d.html"), message_of(link_message + "d.html"));
  EXPECT_EQ(call("coding_read_file", {{"project", "p"}, {"path", "ext/geheim.txt"}}),
            message_of(link_message + "ext/geheim.txt"));
  EXPECT_EQ(call("coding_delete_file", {{"project", "p"}, {"path", "ext/geheim.txt"}}),
            message_of(link_message + "ext/geheim.txt"));
  EXPECT_FALSE(fs::exists(outside.path() / "out2" / "n.html"));
  EXPECT_FALSE(fs::exists(outside.path() / "x.html"));
  EXPECT_TRUE(fs::exists(outside.path() / "geheim.txt"));

  // A link that stays inside may be read through, but the listing shows neither the link nor what
  // lies behind it, so a.txt appears once.
  EXPECT_EQ(call("coding_read_file", {{"project", "p"}, {"path", "in/a.txt"}}), Json("innen"));
  EXPECT_EQ(call("coding_files", {{"project", "p"}}),
            (Json::array({{{"path", "sub/a.txt"}, {"bytes", 5}}})));
}

TEST_F(CodingCommandsTest, ANamedPipeAnswersAtOnce) {
  put("p", "index.html", "<p>x</p>\n");
  // Opening a pipe normally blocks until the other end is opened, which never happens here. Read,
  // check and write therefore each have to notice that it is no regular file.
  ASSERT_EQ(::mkfifo((project("p") / "p.html").c_str(), 0600), 0);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(call("coding_read_file", {{"project", "p"}, {"path", "p.html"}}),
            message_of("Nicht lesbar: p.html"));
  // The check passes over the pipe without a finding, while reading and writing it by name are
  // refused.
  EXPECT_EQ(call("coding_check", {{"project", "p"}}), Json::array());
  EXPECT_EQ(write("p", "p.html"), message_of("Nicht speicherbar: p.html"));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

TEST_F(CodingCommandsTest, ReadingWhatIsNoTextFails) {
  // The length is given because the bytes are no text: 0x89 cannot begin a UTF-8 sequence.
  put("p", "bild.png", std::string("\x89PNG\xff\xfe", 6));
  fs::create_directories(project("p") / "ordner");
  EXPECT_EQ(call("coding_read_file", {{"project", "p"}, {"path", "bild.png"}}),
            message_of("Nicht lesbar: Kein gültiger UTF-8-Text"));
  EXPECT_EQ(call("coding_read_file", {{"project", "p"}, {"path", "ordner"}}),
            message_of("Nicht lesbar: Ist ein Ordner"));
  EXPECT_EQ(call("coding_read_file", {{"project", "p"}, {"path", "fehlt.txt"}}),
            message_of("Nicht lesbar: Nicht vorhanden"));
}

TEST_F(CodingCommandsTest, ASaveReplacesTheFileWholeAndKeepsItsMode) {
  put("p", "a.sh", "alt");
  // The mode is set to one that a newly created file would not normally get, so finding it again
  // after the save shows that it was carried over.
  const fs::path file = project("p") / "a.sh";
  ::chmod(file.c_str(), 0750);
  // The replacement is written while the old file still exists, so the two cannot share an inode
  // number and the comparison below is reliable.
  struct stat before {};
  ::stat(file.c_str(), &before);
  EXPECT_EQ(write("p", "a.sh", "neu\r\n"), Json(nullptr));
  struct stat after {};
  ::stat(file.c_str(), &after);
  EXPECT_EQ(testing::file_bytes(file), "neu\r\n");
  EXPECT_EQ(after.st_mode & 07777, 0750U);
  EXPECT_NE(after.st_ino, before.st_ino);  // a new file renamed into place
  // The temporary file used for the save must be gone afterwards.
  EXPECT_EQ(tree_of(project("p")), (std::set<std::string>{"a.sh"}));

  // One write creates the project, the folder and the file, and empty content is a valid file.
  EXPECT_EQ(write("neu", "x/y.txt", ""), Json(nullptr));
  EXPECT_EQ(testing::file_bytes(project("neu") / "x" / "y.txt"), "");
  // A plain file stands where the path needs a folder, so the folder cannot be made.
  put("p", "datei", "x");
  EXPECT_EQ(write("p", "datei/y.txt"),
            message_of("Ordner nicht anlegbar: Datei oder Ordner nicht gefunden"));
}

TEST_F(CodingCommandsTest, DeletingRemovesFilesOnly) {
  put("p", "a.txt", "x");
  fs::create_directories(project("p") / "ordner");
  const Json args = {{"project", "p"}, {"path", "a.txt"}};
  // True means a file was removed and false that there was none; repeating a deletion is no error.
  EXPECT_EQ(call("coding_delete_file", args), Json(true));
  EXPECT_EQ(call("coding_delete_file", args), Json(false));
  EXPECT_EQ(call("coding_delete_file", {{"project", "p"}, {"path", "ordner"}}),
            message_of("Nicht löschbar: Ist ein Ordner"));
}

TEST_F(CodingCommandsTest, ThePreviewNeedsAnEntryPage) {
  ASSERT_TRUE(call("coding_create_project", {{"name", " Demo"}}).is_object());
  // The leading space is trimmed on lookup as it is on creation, so the same input finds the
  // project again.
  EXPECT_EQ(call("coding_preview_path", {{"project", " Demo"}}),
            Json((project("Demo") / "index.html").string()));
  // An index.html in a subfolder is not an entry page, and a project that does not exist gets the
  // same answer as one without the page.
  put("leer", "seiten/index.html", "");
  const Json missing =
      message_of("Keine index.html — ohne Einstiegsdatei gibt es nichts anzuzeigen.");
  EXPECT_EQ(call("coding_preview_path", {{"project", "leer"}}), missing);
  EXPECT_EQ(call("coding_preview_path", {{"project", "nirgends"}}), missing);
}

}  // namespace
}  // namespace mirevast::coding
