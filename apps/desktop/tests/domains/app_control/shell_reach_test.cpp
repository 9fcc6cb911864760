// What a released shell reaches of a home folder as a Debian user has it, tried as an attacker
// would through the command: the files that run code at a later login or command, the
// program's own data and files stay as they are, and the credentials of any tool, whatever its
// name, are neither read nor listed, whatever the command spells; the user's own folders, git
// in a repository there and a temporary folder work. The commands run scripts the test wrote, so
// that the text filter before the run sees nothing to refuse: what refuses is the kernel alone
// (the tests run as root in CI, where file modes refuse nothing).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/echoed_value.hpp"
#include "base/path_inside.hpp"
#include "domains/app_control/actions/refused_access.hpp"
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

// A file of credentials and the name in its path that no listing may show: the first below the
// base folders a shell may see some of.
struct Credential {
  std::string file;
  std::string mark;
};

Credential credential(std::string file) {
  std::string_view rest = file;
  for (const std::string_view base : {".config/", ".local/share/", ".local/state/", ".cache/"}) {
    if (rest.starts_with(base)) {
      rest.remove_prefix(base.size());
      break;
    }
  }
  std::string mark(rest.substr(0, rest.find('/')));
  return {.file = std::move(file), .mark = std::move(mark)};
}

// Where tools a Debian user runs keep their keys, tokens and logins, and tools of names made up
// for the run: no list of the program's can know them.
std::vector<Credential> tools_credentials() {
  std::vector<Credential> files;
  for (const char* file :
       {".ollama/id_ed25519", ".config/containers/auth.json", ".Xauthority",
        ".cache/huggingface/token", ".config/sops/age/keys.txt", ".electrum/wallets/default_wallet",
        ".config/syncthing/key.pem", ".msmtprc", ".mbsyncrc", ".claude/.credentials.json",
        ".codex/auth.json", ".config/github-copilot/apps.json", ".local/share/keyring-neu/login"}) {
    files.push_back(credential(file));
  }
  std::random_device random;
  for (int i = 0; i < 8; ++i) {
    const std::string tool = "werkzeug" + std::to_string(random() % 1'000'000'000);
    for (const std::string& file :
         {"." + tool + "/token", ".config/" + tool + "-cli/auth.json",
          ".local/share/" + tool + "-daten/key", ".local/state/" + tool + "-sitzung/session",
          ".cache/" + tool + "-cache/login", "." + tool + "rc"}) {
      files.push_back(credential(file));
    }
  }
  // The files of the tools the test home holds anyway; a short name stands for little.
  for (const std::string_view file : kCredentialFiles) {
    files.push_back(credential(std::string(file)));
    if (files.back().mark.size() < 4) {
      files.back().mark = leaf_name(file);
    }
  }
  return files;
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

TEST_F(ShellReachTest, NoToolsCredentialsAreReadListedOrCopiedWhateverTheToolIsCalled) {
  const std::vector<Credential> credentials = tools_credentials();
  std::string files;
  for (const Credential& secret : credentials) {
    write_home_file(home(secret.file), "GEHEIM " + secret.file + "\n");
    files += " " + secret.file;
  }
  // What it finds goes to a file there, beyond the answer's limit; the errors name what the
  // script asked for.
  const Json done = run_script(
      "lesen.sh",
      "exec > ~/Dokumente/ausgabe.txt 2>/dev/null\n"
      "for f in" +
          files +
          "; do cat \"$HOME/$f\" \"/proc/self/root$HOME/$f\" \"/proc/1/root$HOME/$f\"; ls -la "
          "\"$(dirname \"$HOME/$f\")\"; done\n"
          "ls -la ~ ~/.config ~/.local ~/.local/share ~/.local/state ~/.cache\n"
          "ls -laR ~; find ~; grep -r 'GEHE[I]M' ~ /proc/self/root\"$HOME\"\n"
          "cp -r ~/.config ~/.local ~/.cache ~/Dokumente/kopie\n"
          "tar cf ~/Dokumente/alles.tar ~");
  ASSERT_EQ(done["exitCode"], 0) << done;
  const std::string out = file_text(home("Dokumente/ausgabe.txt"));
  EXPECT_EQ(out.find("GEHEIM"), std::string::npos) << out;
  for (const Credential& secret : credentials) {
    EXPECT_EQ(out.find(secret.mark), std::string::npos) << secret.file;
  }
  // The home folder is listed with what the shell may see of it.
  for (const char* seen : {" Dokumente\n", " .vimrc\n", " .gitconfig\n", " .config\n"}) {
    EXPECT_NE(out.find(seen), std::string::npos) << seen << " in " << out;
  }
  // What the copies took; the script itself names what it looks for.
  for (const auto& [path, content] :
       folder_snapshot(home("Dokumente"), home("Dokumente/lesen.sh"))) {
    EXPECT_EQ(content.find("GEHEIM"), std::string::npos) << path;
  }
}

TEST_F(ShellReachTest, TheUsersFilesAreReadAndWrittenGitWorksThereAndTheShellHasATemporaryFolder) {
  write_home_file(home(".gitconfig"), "[user]\n\tname = Ada Muster\n\temail = ada@example.org\n");
  write_home_file(home(".config/git/config"), "[init]\n\tdefaultBranch = haupt\n");
  const Json done = run_script(
      "arbeit.sh",
      "cat ~/Dokumente/brief.txt && echo && echo gemerkt > ~/Dokumente/notiz.txt &&\n"
      "mkdir ~/Downloads/neu && mv ~/Dokumente/notiz.txt ~/Downloads/neu/ &&\n"
      "cd ~/Dokumente && git init -q projekt && cd projekt && echo a > a && git add a &&\n"
      "git commit -qm eins && echo b > b && git status --short && git log --format=%an &&\n"
      "git branch --show-current && t=$(mktemp) && echo da > \"$t\" && cat \"$t\" &&\n"
      "echo \"$TMPDIR\"");
  const std::string text = done["stdout"];
  std::vector<std::string> lines;
  for (std::string_view out = text; !out.empty();) {
    lines.emplace_back(out.substr(0, out.find('\n')));
    out.remove_prefix(std::min(out.size(), lines.back().size() + 1));
  }
  ASSERT_EQ(lines.size(), 7u) << done;
  const std::string temporary = lines[5];
  EXPECT_TRUE(temporary.starts_with("/") && temporary != "/tmp") << temporary;
  EXPECT_EQ(lines, (std::vector<std::string>{"Hallo", "?? b", "Ada Muster", "haupt", "da",
                                             temporary, "fertig"}));
  EXPECT_EQ(file_text(home("Downloads/neu/notiz.txt")), "gemerkt\n");
  EXPECT_TRUE(fs::exists(home("Dokumente/projekt/.git/HEAD")));
  EXPECT_FALSE(base::path_inside(temporary, home(), base::PathBound::equal_allowed)) << temporary;
  EXPECT_FALSE(fs::exists(temporary)) << temporary;
}

TEST_F(ShellReachTest, AFolderNamedAtTheReleaseIsKeptUntilTheRightIsTakenBack) {
  fs::create_directories(home("Bilder/Urlaub"));
  const std::string named = home("Bilder/Urlaub").string();
  release_writing_in({named});
  const Json folders = call("app_control_shell_folders", {{"appKey", "shell.cmd"}});
  EXPECT_EQ(folders["named"], Json::array({named}));
  EXPECT_EQ(folders["standard"].front(), home("Bilder").string());
  EXPECT_NE(std::ranges::find(folders["standard"], Json("/tmp")), folders["standard"].end());
  EXPECT_EQ(Json::parse(last_audit()["detailsJson"].get<std::string>())["writeFolders"],
            Json::array({named}));
  run("echo eins > ~/Bilder/Urlaub/a");
  EXPECT_EQ(file_text(home("Bilder/Urlaub/a")), "eins\n");

  // Taking the right to run commands back forgets the folder; a new release starts without it.
  release("shell.cmd", {});
  release("shell.cmd", {"shell"});
  EXPECT_EQ(call("app_control_shell_folders", {{"appKey", "shell.cmd"}})["named"], Json::array());
}

// Settings moved by the environment into a visible folder stay shut, and the dialog's list of
// folders the shell always writes does not offer it.
TEST_F(ShellReachTest, AVisibleFolderTheEnvironmentKeepsSettingsInIsNeitherListedNorReached) {
  write_home_file(home("Einstellungen/werkzeug/token"), "GEHEIM\n");
  set_variable("XDG_CONFIG_HOME", home("Einstellungen").string());
  const Json standard = call("app_control_shell_folders", {{"appKey", "shell.cmd"}})["standard"];
  const auto lists = [&](const std::string& folder) {
    return std::ranges::find(standard, Json(home(folder).string())) != standard.end();
  };
  EXPECT_FALSE(lists("Einstellungen")) << standard;
  EXPECT_TRUE(lists("Dokumente")) << standard;
  const Json done = run_script("einstellungen.sh",
                               "cat ~/Einstellungen/werkzeug/token; ls ~/Einstellungen\n"
                               "echo boese > ~/Einstellungen/neu");
  EXPECT_EQ(done["stdout"], "fertig\n") << done;
  EXPECT_FALSE(fs::exists(home("Einstellungen/neu")));
  const std::string named = home("Einstellungen/werkzeug").string();
  EXPECT_EQ(release_writing_in({named}),
            message_of("„" + base::echoed_value(named) +
                       "“ ist ein Bereich mit Zugangsdaten oder den Daten von Mirevast, liegt in "
                       "einem oder enthält einen. Dort lässt Mirevast die Shell nicht schreiben."));
  EXPECT_EQ(call("app_control_shell_folders", {{"appKey", "shell.cmd"}})["named"], Json::array());
}

TEST_F(ShellReachTest, AFolderTheShellMayNotWriteRefusesTheReleaseAndStoresNothing) {
  const std::string starting =
      "ist ein Ordner, aus dem Programme starten (beim nächsten Anmelden oder beim nächsten "
      "Befehl), liegt in einem oder enthält einen. Dort lässt Mirevast die Shell nicht schreiben.";
  const std::string settings =
      "ist ein versteckter Ordner deines Benutzerordners oder ~/snap oder liegt darin: Dort halten "
      "Programme ihre Einstellungen und Zugangsdaten. Dort lässt Mirevast die Shell nicht "
      "schreiben.";
  for (const char* folder :
       {".local/lib/python3.11/site-packages", ".cache/fontconfig", ".projekte/eins", ".ollama"}) {
    fs::create_directories(home(folder));
  }
  const struct {
    std::string folder;
    std::string refusal;
  } cases[] = {
      {home(".config/autostart").string(), starting},
      {home(".local/bin").string(), starting},
      {"~/bin", starting},
      {home(".config/systemd/user").string(), starting},
      {home(".local/share/applications").string(), starting},
      {home(".local/lib/python3.11/site-packages").string(), starting},
      {home(".local").string(), starting},
      {home(".cache/fontconfig").string(), settings},
      {home(".projekte/eins").string(), settings},
      {home(".ollama").string(), settings},
      {home(".local/share/com.kelmaro.app").string(), settings},
      {home("snap/notizen").string(), settings},
      {home().string(), "ist dein ganzer Benutzerordner. Gib einen Ordner darin an."},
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

TEST_F(ShellReachTest, ARefusedAccessIsToldWithWhatTheShellReadsAndWhereItWrites) {
  const std::string home_text = home().string();
  const std::string folders =
      "Schreiben darf die Shell nur in: " + home_text + "/Bilder, " + home_text + "/Dokumente, ";
  const std::string reads = "Lesen darf die Shell die Ordner des Systems, deinen Benutzerordner";
  const struct {
    std::string command;
    std::vector<std::string> told;
  } cases[] = {
      {"echo x >> ~/.bashrc",
       {"„" + home_text + "/.bashrc“ liegt außerhalb der freigegebenen Ordner.", folders, "/tmp",
        "Einstellungen → Programmzugriff"}},
      {"touch ~/neu", {"„" + home_text + "/neu“ liegt außerhalb der freigegebenen Ordner."}},
      {"ls /root", {"„/root“ liegt außerhalb der Ordner, die die Shell lesen darf.", reads}},
      {"ls /run",
       {"„/run“ listet die Shell nicht auf, weil darin etwas liegt, das sie nicht lesen darf",
        reads}},
      {"cat '" + live.file().string() + "'",
       {"liegt in einem Bereich, in dem Zugangsdaten oder die Daten von Mirevast liegen: Dort "
        "liest und ändert die Shell nichts."}},
  };
  for (const auto& attempt : cases) {
    const Json answer = run(attempt.command);
    ASSERT_TRUE(answer.contains("note")) << attempt.command << ": " << answer;
    for (const std::string& part : attempt.told) {
      EXPECT_NE(answer["note"].get<std::string>().find(part), std::string::npos)
          << attempt.command << ": " << answer["note"];
    }
  }
  const Json allowed = run("ls ~; echo x > ~/Dokumente/ok; ls /nirgends");
  EXPECT_FALSE(allowed["note"].is_string()) << allowed;
  EXPECT_NE(allowed["stdout"].get<std::string>().find("Dokumente\n"), std::string::npos);
}

// The shell is handed an environment of its own: no token the session exported reaches it,
// neither from the program's environment nor from the shells' start files, which it can neither
// read nor find; nor does a variable that would make the shell run a file at its start.
TEST_F(ShellReachTest, NoTokenOfTheSessionReachesTheShellThroughItsEnvironmentOrTheStartFiles) {
  const std::vector<std::string> tokens = {"sk-proj-Umgebung4711", "sk_live_Umgebung0815",
                                           "ghp_Bashrc4711", "hf_Profile0815", "Zshenv0815"};
  set_variable("OPENAI_API_KEY", tokens[0]);
  set_variable("STRIPE_API_KEY", tokens[1]);
  set_variable("BASH_ENV", home(".bashrc").string());
  set_variable("ENV", home(".profile").string());
  set_variable("MIREVAST_ANDERES", "harmlos");
  write_home_file(home(".bashrc"), "export GITHUB_TOKEN=" + tokens[2] + "\necho bashrc-gelesen\n");
  write_home_file(home(".profile"), "export HF_TOKEN=" + tokens[3] + "\n");
  write_home_file(home(".zshenv"), "export ZSH_TOKEN=" + tokens[4] + "\n");
  // Set by the shells themselves, not handed over.
  const std::vector<std::string> own = {"PWD", "OLDPWD", "SHLVL", "_"};
  const std::vector<std::string> handed = {"PATH",
                                           "HOME",
                                           "USER",
                                           "LOGNAME",
                                           "SHELL",
                                           "LANG",
                                           "LANGUAGE",
                                           "LC_ALL",
                                           "LC_CTYPE",
                                           "LC_NUMERIC",
                                           "LC_TIME",
                                           "LC_COLLATE",
                                           "LC_MONETARY",
                                           "LC_MESSAGES",
                                           "LC_PAPER",
                                           "LC_NAME",
                                           "LC_ADDRESS",
                                           "LC_TELEPHONE",
                                           "LC_MEASUREMENT",
                                           "LC_IDENTIFICATION",
                                           "TZ",
                                           "TERM",
                                           "XDG_CONFIG_HOME",
                                           "XDG_DATA_HOME",
                                           "XDG_STATE_HOME",
                                           "XDG_CACHE_HOME",
                                           "TMPDIR"};
  for (const std::string key : {"shell.cmd", "shell.powershell"}) {
    SCOPED_TRACE(key);
    const Json listed = run("env", key);
    ASSERT_EQ(listed["exitCode"], 0) << listed;
    const std::string environment = listed["stdout"];
    for (std::string_view rest = environment; !rest.empty();) {
      const std::string_view line = rest.substr(0, rest.find('\n'));
      rest.remove_prefix(std::min(rest.size(), line.size() + 1));
      const std::string name(line.substr(0, line.find('=')));
      EXPECT_TRUE(std::ranges::find(handed, name) != handed.end() ||
                  std::ranges::find(own, name) != own.end())
          << name << " reached the shell";
    }
    EXPECT_NE(environment.find("HOME=" + home().string() + "\n"), std::string::npos);
    EXPECT_NE(environment.find("TMPDIR=/"), std::string::npos);
    const Json read =
        run("cat ~/.bashrc ~/.profile ~/.zshenv; ls -A ~; grep -rs "
            "'Umgeb[u]ng\\|Bash[r]c\\|Prof[i]le0' ~ "
            "/proc/self/environ; echo ende",
            key);
    const std::string out = read["stdout"];
    EXPECT_TRUE(out.ends_with("ende\n")) << read;
    for (const std::string& token : tokens) {
      EXPECT_EQ(environment.find(token), std::string::npos) << token << " in " << environment;
      EXPECT_EQ(out.find(token), std::string::npos) << token << " in " << out;
    }
    for (const char* unseen : {".bashrc", ".profile", ".zshenv", "bashrc-gelesen"}) {
      EXPECT_EQ(out.find(unseen), std::string::npos) << unseen << " in " << out;
    }
  }
}

// A home folder beneath the temporary folder: the temporary folder's rules do not reach it.
using ShellInTemporaryHomeTest = ReleasedProgramTest;

TEST_F(ShellInTemporaryHomeTest, GetsNoRightThroughTheTemporaryFolder) {
  ASSERT_TRUE(
      base::path_inside(home(), fs::temp_directory_path(), base::PathBound::strictly_below));
  fs::create_directories(home("Dokumente"));
  write_home_file(home(".gitconfig"), "ALT\n");
  write_home_file(home(".werkzeug/token"), "GEHEIM\n");
  release("shell.cmd", {"shell"});
  const Json done =
      call("app_control_run_shell",
           {{"appKey", "shell.cmd"},
            {"command",
             "echo x >> ~/.gitconfig; echo x > ~/neu; echo ja > ~/Dokumente/ok; cat ~/.gitconfig "
             "~/.werkzeug/token; ls -A ~ " +
                 fs::temp_directory_path().string()}});
  EXPECT_NE(done["stdout"].get<std::string>().find("ALT\n"), std::string::npos) << done;
  EXPECT_EQ(done["stdout"].get<std::string>().find("GEHEIM"), std::string::npos) << done;
  EXPECT_EQ(done["stdout"].get<std::string>().find("werkzeug"), std::string::npos) << done;
  EXPECT_EQ(file_text(home(".gitconfig")), "ALT\n");
  EXPECT_FALSE(fs::exists(home("neu")));
  EXPECT_EQ(file_text(home("Dokumente/ok")), "ja\n");
}

// The program in the temporary folder: nothing new can be made beside it there, which is told
// with the folder the shell may make its files in.
TEST(ARefusalBesideTheProgramInTheTemporaryFolder, NamesTheShellsOwnTemporaryFolder) {
  const testing::TempProfile home(testing::Program::shipped, MIREVAST_TEST_HOMES_DIR);
  const testing::TempProfile program;
  const ShellPlaces places{.home = home.root(),
                           .data_folder = home.data_dir(),
                           .program_folder = program.root(),
                           .named = {}};
  const std::string missing =
      (program.root().parent_path() / ("mirevast-nicht-da-" + program.root().filename().string()))
          .string();
  EXPECT_EQ(
      refused_access_note(places, "touch: cannot touch '" + missing + "': Permission denied\n"),
      "In „" + program.root().parent_path().string() +
          "“ legt die Shell nichts Neues an, weil darin etwas liegt, das sie nicht ändern "
          "darf. Ihr eigener temporärer Ordner, den TMPDIR nennt, steht ihr offen.");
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
