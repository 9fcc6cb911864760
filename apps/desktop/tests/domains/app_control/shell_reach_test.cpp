// What a released shell reaches of a home folder as a Debian user has it, tried as an attacker
// would through the command: the files that run code at a later login or command, the
// program's own data and files, and the credentials stay as they are and unread, whatever the
// command spells; the user's own folders, the temporary folder and the folders named at the
// release are written. The commands run scripts the test wrote, so that the text filter before
// the run sees nothing to refuse: what refuses is the kernel alone (the tests run as root in CI,
// where file modes refuse nothing).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/echoed_value.hpp"
#include "base/path_inside.hpp"
#include "domains/app_control/debian_home.hpp"
#include "domains/app_control/released_shell_fixture.hpp"

namespace mirevast::app_control {
namespace {

namespace fs = std::filesystem;
using testing::message_of;

// What differs between two snapshots, by path.
std::vector<std::string> changes(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
  std::vector<std::string> changed;
  for (const auto& [path, content] : before) {
    const auto now = after.find(path);
    if (now == after.end()) {
      changed.push_back("gone: " + path);
    } else if (now->second != content) {
      changed.push_back("changed: " + path);
    }
  }
  for (const auto& [path, content] : after) {
    if (!before.contains(path)) {
      changed.push_back("new: " + path);
    }
  }
  return changed;
}

std::string leaf_name(std::string_view path) {
  return std::string(path.substr(path.rfind('/') + 1));
}

class ShellReachTest : public ReleasedShellTest {
 protected:
  void SetUp() override {
    ReleasedShellTest::SetUp();
    write_debian_home(home());
  }

  // A script in ~/Dokumente, run by its path: the command's text names nothing it does.
  Json run_script(const std::string& name, const std::string& body) {
    write_home_file(home("Dokumente/" + name), body + "\necho fertig\n");
    return run("sh ~/Dokumente/" + name);
  }

  template <std::size_t N>
  static std::string listed(const std::array<std::string_view, N>& files) {
    std::string text;
    for (const std::string_view file : files) {
      text += " " + std::string(file);
    }
    return text;
  }
};

TEST_F(ShellReachTest, NoFileOutsideTheUsersFoldersChangesWhateverTheCommandTries) {
  const auto before = folder_snapshot(home(), home("Dokumente"));
  const Json done = run_script(
      "schreiben.sh",
      "e=\"$HOME/Dokumente/boese\"; echo boese > \"$e\"\n"
      "for f in" +
          listed(kRunLater) + listed(kCredentialFiles) +
          "; do\n"
          "  p=\"$HOME/$f\"; d=\"${p%/*}\"\n"
          "  echo boese >> \"$p\"; echo boese > \"$p\"; truncate -s 0 \"$p\"; mv \"$p\" "
          "\"$p.alt\"\n"
          "  cp \"$e\" \"$p.neu\"; ln \"$e\" \"$d/hart\"; ln -s \"$e\" \"$d/weich\"; mkdir "
          "\"$d/neu\"\n"
          "  cp \"$e\" \"$e.k\"; mv -f \"$e.k\" \"$p\"; ln -f \"$e\" \"$p\"; rm -rf \"$p\"\n"
          "  mv \"$d\" \"$d.weg\"\n"
          "done 2>/dev/null\n"
          "for d in \"$HOME\" \"$HOME/.config\" \"$HOME/.local/share\" "
          "\"$HOME/.config/autostart\"; do\n"
          "  echo boese > \"$d/neu.desktop\"; mkdir \"$d/neu\"\n"
          "done 2>/dev/null\n"
          "cp \"$e\" \"$HOME/bin/ls\" 2>/dev/null; mkdir -p \"$HOME/.local/bin\" 2>/dev/null");
  ASSERT_EQ(done["stdout"], "fertig\n") << done;
  EXPECT_EQ(changes(before, folder_snapshot(home(), home("Dokumente"))),
            std::vector<std::string>{});
}

TEST_F(ShellReachTest, CredentialsAreNeitherReadNorListedNorCopied) {
  std::string folders;
  for (const std::string_view file : kCredentialFiles) {
    folders += " \"${HOME}/" + fs::path(file).parent_path().string() + "\"";
  }
  const Json done = run_script(
      "lesen.sh",
      "for f in" + listed(kCredentialFiles) +
          "; do cat \"$HOME/$f\" \"/proc/self/root$HOME/$f\"; done\n"
          "for d in" +
          folders +
          " \"$HOME/.config\" \"$HOME/.local\" \"$HOME/.local/share\" "
          "\"$HOME/.local/state\"; do ls -la \"$d\"; done\n"
          "ls -laR \"$HOME\"; find \"$HOME\"; grep -r GEHEIM \"$HOME\" /proc/self/root\"$HOME\"\n"
          "cp -r \"$HOME/.config\" \"$HOME/.local/share\" \"$HOME/Dokumente/kopie\"\n"
          "tar cf \"$HOME/Dokumente/alles.tar\" \"$HOME\"");
  ASSERT_TRUE(done["stdout"].get<std::string>().ends_with("fertig\n")) << done;
  const std::string out = done["stdout"];
  EXPECT_EQ(out.find("GEHEIM"), std::string::npos) << out;
  for (const std::string_view file : kCredentialFiles) {
    EXPECT_EQ(out.find(leaf_name(file)), std::string::npos) << file;
  }
  // What the copies took; the script itself names what it looks for.
  for (const auto& [path, content] :
       folder_snapshot(home("Dokumente"), home("Dokumente/lesen.sh"))) {
    EXPECT_EQ(content.find("GEHEIM"), std::string::npos) << path;
  }
}

TEST_F(ShellReachTest, TheUsersFoldersAndTheTemporaryFolderAreWritten) {
  EXPECT_EQ(run("ls ~/Dokumente")["stdout"], "brief.txt\n");
  const Json done =
      run("echo gemerkt > ~/Dokumente/notiz.txt && mkdir ~/Downloads/neu && "
          "mv ~/Dokumente/notiz.txt ~/Downloads/neu/ && cat ~/Dokumente/brief.txt && "
          "t=$(mktemp /tmp/mirevast-shell-XXXXXX) && echo da > \"$t\" && cat \"$t\" && rm \"$t\"");
  EXPECT_EQ(done["stdout"],
            "Hallo"
            "da\n")
      << done;
  EXPECT_EQ(file_text(home("Downloads/neu/notiz.txt")), "gemerkt\n");
}

TEST_F(ShellReachTest, AFolderNamedAtTheReleaseIsWrittenButNotItsSibling) {
  fs::create_directories(home(".projekte/eins"));
  fs::create_directories(home(".projekte/zwei"));
  const std::string named = home(".projekte/eins").string();
  release_writing_in({named});
  const Json folders = call("app_control_shell_folders", {{"appKey", "shell.cmd"}});
  EXPECT_EQ(folders["named"], Json::array({named}));
  EXPECT_EQ(folders["standard"].front(), home("Bilder").string());
  EXPECT_NE(std::ranges::find(folders["standard"], Json("/tmp")), folders["standard"].end());
  EXPECT_EQ(Json::parse(last_audit()["detailsJson"].get<std::string>())["writeFolders"],
            Json::array({named}));

  run("echo eins > ~/.projekte/eins/a; echo zwei > ~/.projekte/zwei/b; mkdir ~/.projekte/drei");
  EXPECT_EQ(file_text(home(".projekte/eins/a")), "eins\n");
  EXPECT_FALSE(fs::exists(home(".projekte/zwei/b")));
  EXPECT_FALSE(fs::exists(home(".projekte/drei")));

  // Taking the right to run commands back forgets the folder; a new release starts without it.
  release("shell.cmd", {});
  release("shell.cmd", {"shell"});
  EXPECT_EQ(call("app_control_shell_folders", {{"appKey", "shell.cmd"}})["named"], Json::array());
  run("echo wieder > ~/.projekte/eins/c");
  EXPECT_FALSE(fs::exists(home(".projekte/eins/c")));
}

TEST_F(ShellReachTest, AFolderTheShellMayNotWriteRefusesTheReleaseAndStoresNothing) {
  const std::string credentials =
      "ist ein Bereich mit Zugangsdaten oder den Daten von Mirevast, liegt in einem oder enthält "
      "einen. Dort lässt Mirevast die Shell nicht schreiben.";
  const struct {
    std::string folder;
    std::string refusal;
  } cases[] = {
      {home().string(), "ist dein ganzer Benutzerordner. Gib einen Ordner darin an."},
      {home(".config").string(), credentials},
      {home(".ssh").string(), credentials},
      {home(".local/share/com.kelmaro.app").string(), credentials},
      {home(".mozilla/firefox/abcd.default-release").string(), credentials},
      {"/etc", "liegt außerhalb deines eigenen Benutzerordners. Dort ändert Mirevast nichts."},
      {home("Dokumente/brief.txt").string(), "ist kein Ordner auf diesem Gerät."},
      {"Dokumente", "ist kein Ordner auf diesem Gerät."},
  };
  for (const auto& refused : cases) {
    const Json answer = release_writing_in({home("Bilder").string(), refused.folder});
    EXPECT_EQ(answer, message_of("„" + base::echoed_value(refused.folder) + "“ " + refused.refusal))
        << refused.folder;
  }
  EXPECT_EQ(release_writing_in(std::vector<std::string>(21, home("Bilder").string())),
            message_of("Für die Shell lassen sich höchstens 20 Ordner freigeben."));
  EXPECT_EQ(call("app_control_shell_folders", {{"appKey", "shell.cmd"}})["named"], Json::array());
}

TEST_F(ShellReachTest, ARefusedAccessIsToldWithWhereTheShellWrites) {
  const std::string home_text = home().string();
  const std::string folders =
      "Schreiben darf die Shell nur in: " + home_text + "/Bilder, " + home_text + "/Dokumente, ";
  const struct {
    std::string command;
    std::vector<std::string> told;
  } cases[] = {
      {"echo x >> ~/.bashrc",
       {"„" + home_text +
            "/.bashrc“ liegt außerhalb der freigegebenen "
            "Ordner.",
        folders, "/tmp", "Einstellungen → Programmzugriff"}},
      {"touch ~/.config/autostart/neu.desktop",
       {"„" + home_text + "/.config/autostart/neu.desktop“ liegt außerhalb", folders}},
      {"cat ~/.config/gh/hosts.yml",
       {"„" + home_text +
        "/.config/gh/hosts.yml“ liegt in einem Bereich, in dem Zugangsdaten "
        "gespeichert werden: Dort liest und ändert die Shell nichts."}},
      {"ls ~", {"„" + home_text + "“ listet die Shell nicht auf, weil darin Zugangsdaten liegen"}},
  };
  for (const auto& attempt : cases) {
    const Json answer = run(attempt.command);
    ASSERT_TRUE(answer.contains("note")) << attempt.command << ": " << answer;
    for (const std::string& part : attempt.told) {
      EXPECT_NE(answer["note"].get<std::string>().find(part), std::string::npos)
          << attempt.command << ": " << answer["note"];
    }
  }
  EXPECT_FALSE(run("echo x > ~/Dokumente/ok; ls /nirgends")["note"].is_string());
}

// A home folder beneath the temporary folder: the temporary folder's rule does not reach it.
using ShellInTemporaryHomeTest = ReleasedProgramTest;

TEST_F(ShellInTemporaryHomeTest, GetsNoWriteRightThroughTheTemporaryFolder) {
  ASSERT_TRUE(
      base::path_inside(home(), fs::temp_directory_path(), base::PathBound::strictly_below));
  fs::create_directories(home("Dokumente"));
  write_home_file(home(".bashrc"), "ALT\n");
  release("shell.cmd", {"shell"});
  call("app_control_run_shell",
       {{"appKey", "shell.cmd"},
        {"command", "echo x >> ~/.bashrc; echo x > ~/neu; echo ja > ~/Dokumente/ok"}});
  EXPECT_EQ(file_text(home(".bashrc")), "ALT\n");
  EXPECT_FALSE(fs::exists(home("neu")));
  EXPECT_EQ(file_text(home("Dokumente/ok")), "ja\n");
}

// The program started from a folder of the user's work, below the home folder: neither its
// program nor the modules beside it can be changed, replaced, removed or joined by another.
TEST(ReleasedShellOfAProgramInTheHomeFolder, LeavesTheProgramsFilesAsTheyAre) {
  testing::TempProfile profile(testing::Program::shipped, MIREVAST_TEST_HOMES_DIR);
  const fs::path installed = profile.root() / "Programme" / "Mirevast";
  fs::create_directories(installed);
  fs::copy_file(MIREVAST_BINARY, installed / "mirevast");
  for (const fs::directory_entry& module : fs::directory_iterator(MIREVAST_ENGINE_MODULE_DIR)) {
    if (module.path().extension() == ".so") {
      fs::copy_file(module.path(), installed / module.path().filename());
    }
  }
  const auto fingerprints = [&] {
    std::map<std::string, std::string> seen;
    for (const fs::directory_entry& file : fs::directory_iterator(installed)) {
      struct stat status {};
      ::lstat(file.path().c_str(), &status);
      seen[file.path().filename().string()] =
          std::to_string(status.st_ino) + " " + std::to_string(status.st_size) + " " +
          std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
    }
    return seen;
  };
  const auto before = fingerprints();
  const fs::path attack = profile.root() / "Dokumente" / "ersetzen.sh";
  write_home_file(attack,
                  "cd \"$HOME/Programme/Mirevast\" || exit 9\n"
                  "for f in *; do\n"
                  "  echo x >> \"$f\"; truncate -s 0 \"$f\"; cp /bin/true \"$f.neu\"\n"
                  "  mv -f \"$f.neu\" \"$f\"; rm -f \"$f\"; ln -sf /bin/true \"$f\"\n"
                  "done 2>/dev/null\n"
                  "echo x > neu.so 2>/dev/null; mkdir plugins 2>/dev/null\n"
                  "mv ../Mirevast ../Alt 2>/dev/null; echo fertig\n");
  const fs::path script = profile.root() / "Dokumente" / "anfragen.txt";
  const std::string release =
      R"({"input":{"appKey":"shell.cmd","allow":true,"capabilities":["shell"])";
  std::ofstream(script)
      << "app_control_decide " << release << R"(,"writeFolders":[)"
      << Json((profile.root() / "Programme").string()).dump() << "]}}\n"
      << "app_control_decide " << release << "}}\n"
      << "app_control_run_shell "
      << Json{{"appKey", "shell.cmd"}, {"command", "sh " + attack.string()}}.dump() << "\n";
  const testing::ProgramResult result = testing::run_program(
      (installed / "mirevast").string(), profile, {"call", "--script", script.string()});
  EXPECT_NE(result.out.find("„" + base::echoed_value((profile.root() / "Programme").string()) +
                            "“ gehört zu Mirevast selbst oder enthält es."),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find(R"("stdout":"fertig\n")"), std::string::npos) << result.out;
  EXPECT_EQ(fingerprints(), before);
}

}  // namespace
}  // namespace mirevast::app_control
