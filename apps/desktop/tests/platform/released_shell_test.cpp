// The released shell against the session the tests run in, with its real bus and keyring
// daemon: what the daemon answers outside the shell, the shell cannot reach even with the bus's
// address written into the command, nor read the program that started it; files, the network's
// sockets and exit codes work as ever. Its files are held to its reach by the kernel, and a folder
// it is shown holds only the entries it may see: the tests run as root in CI, where file modes
// refuse nothing, so what refuses here is the rule alone.

#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/linux/desktop_control/linux_desktop_control.hpp"
#include "support/live_database.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::platform {
namespace {

const std::string kAskKeyring =
    "gdbus call --session --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets "
    "--method org.freedesktop.Secret.Service.ReadAlias default";

// Everything read, nothing written but the run's own temporary folder.
const FileReach kReadsAll{.read_only = {"/"}};

CapturedRun run_shell(LinuxDesktopControl& desktop, const std::string& command,
                      const FileReach& reach = kReadsAll) {
  auto run = desktop.run_confined({"/bin/sh", "-c", command}, reach, 10'000, 4096);
  EXPECT_TRUE(run) << run.error().detail;
  return run ? *run : CapturedRun{.exit_code = -1, .output = {}, .errors = {}};
}

TEST(ReleasedShell, ReachesNeitherTheSessionsBusNorItsKeyring) {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus == nullptr) {
    GTEST_SKIP() << "no D-Bus session bus; run the tests through scripts/with-keyring";
  }
  ASSERT_EQ(std::system((kAskKeyring + " >/dev/null 2>&1").c_str()), 0)
      << "the keyring daemon answers outside the shell";
  LinuxDesktopControl desktop;
  EXPECT_NE(run_shell(desktop, kAskKeyring).exit_code, 0);
  EXPECT_NE(run_shell(desktop, "DBUS_SESSION_BUS_ADDRESS='" + std::string(bus) + "' " + kAskKeyring)
                .exit_code,
            0);
  EXPECT_EQ(
      run_shell(desktop, "echo \"${DBUS_SESSION_BUS_ADDRESS-ohne}${XDG_RUNTIME_DIR-ohne}\"").output,
      "ohneohne\n");
}

TEST(ReleasedShell, MakesNoUnixSocketButInternetOnes) {
  if (::access("/usr/bin/python3", X_OK) != 0) {
    GTEST_SKIP() << "no /usr/bin/python3";
  }
  LinuxDesktopControl desktop;
  const auto socket_of = [&](const char* family) {
    return run_shell(desktop,
                     std::string("/usr/bin/python3 -c 'import socket; socket.socket(socket.") +
                         family + ")'")
        .exit_code;
  };
  EXPECT_NE(socket_of("AF_UNIX"), 0);
  EXPECT_EQ(socket_of("AF_INET"), 0);
  EXPECT_EQ(socket_of("AF_INET6"), 0);
}

TEST(ReleasedShell, CannotReadTheProgramThatStartedIt) {
  LinuxDesktopControl desktop;
  const std::string program = "/proc/" + std::to_string(::getpid());
  // The kernel checks at the opening; its memory cannot be read at offset 0 either way.
  for (const std::string& reach :
       {"exec 3<" + program + "/environ", "exec 3<" + program + "/mem",
        "exec 3<" + program + "/maps", "readlink " + program + "/fd/1"}) {
    EXPECT_NE(run_shell(desktop, reach + " 2>/dev/null").exit_code, 0) << reach;
  }
  // The shell's own stays open to it.
  EXPECT_EQ(run_shell(desktop, "exec 3</proc/self/environ && readlink /proc/$$/fd/1 >/dev/null")
                .exit_code,
            0);
}

TEST(ReleasedShell, StillRunsWithFilesOutputAndExitCodes) {
  LinuxDesktopControl desktop;
  const CapturedRun done = run_shell(desktop, "printf hallo > /dev/stderr; echo da; exit 3");
  EXPECT_EQ(done.exit_code, 3);
  EXPECT_EQ(done.output, "da\n");
  EXPECT_EQ(done.errors, "hallo");
}

// A folder of the test's own: "open" is writable, and in it one place of each kind, and a folder
// kept read-only with a writable one inside ("home" and its "Dokumente"). A folder that holds a
// closed place cannot even be listed, and nothing can be made in one that holds a kept place, so
// the work is done in "open/work".
class ReleasedShellFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(at("open/keys"));
    std::filesystem::create_directories(at("open/start-folder"));
    std::filesystem::create_directories(at("open/config"));
    std::filesystem::create_directories(at("open/work"));
    std::filesystem::create_directories(at("open/home/Dokumente"));
    std::ofstream(at("open/keys/id_test")) << "GEHEIM";
    std::ofstream(at("open/home/.bashrc")) << "ALT";
    std::ofstream(at("open/start")) << "ALT";
    std::ofstream(at("open/start-folder/a.desktop")) << "ALT";
    std::ofstream(at("open/work/other")) << "NEU";
    std::filesystem::create_directory_symlink(at("open/keys"), at("open/to-keys"));
  }

  std::filesystem::path at(const std::string& below) const { return folder_.root() / below; }

  FileReach reach() const {
    return {.writable = {at("open").string(), at("open/home/Dokumente").string()},
            .read_only = {"/", at("open/start").string(), at("open/start-folder").string(),
                          at("open/not-yet").string(), at("open/config/autostart").string(),
                          at("open/home").string()},
            .closed = {at("open/keys").string()}};
  }

  // Runs in the "open" folder.
  CapturedRun run(const std::string& command) {
    return run_shell(desktop_, "cd '" + at("open").string() + "' && " + command, reach());
  }

 private:
  testing::TempProfile folder_;
  LinuxDesktopControl desktop_;
};

TEST_F(ReleasedShellFiles, AClosedPlaceIsNeitherReadNorChangedByAnyWay) {
  const std::string by_root = "/proc/self/root" + at("open/keys/id_test").string();
  for (const std::string& reach : std::vector<std::string>{
           "cat keys/id_test", "cat to-keys/id_test", "cat " + by_root, "cp keys/id_test work/copy",
           "ln keys/id_test work/hard", "ln -s ../keys/id_test work/soft && cat work/soft",
           "mv keys work/gone", "rm keys/id_test", "echo x > keys/new", "ls keys", "ls -R .",
           "find . -name 'id_*'", "ls -R " + at("").string()}) {
    const CapturedRun done = run(reach + " 2>/dev/null");
    EXPECT_NE(done.exit_code, 0) << reach;
    EXPECT_EQ(done.output.find("GEHEIM"), std::string::npos) << reach;
    EXPECT_EQ(done.output.find("id_test"), std::string::npos) << reach;
  }
  EXPECT_EQ(testing::file_bytes(at("open/keys/id_test")), "GEHEIM");
  for (const char* left : {"open/work/copy", "open/work/hard", "open/work/gone", "open/keys/new"}) {
    EXPECT_FALSE(std::filesystem::exists(at(left))) << left;
  }
}

TEST_F(ReleasedShellFiles, AReadOnlyPlaceIsReadButNeitherWrittenNorReplacedNorMade) {
  EXPECT_EQ(run("cat start").output, "ALT");
  for (const std::string change :
       {"echo x >> start", ": > start", "python3 -c 'import os; os.truncate(\"start\", 0)'",
        "mv work/other start", "ln -sf work/other start", "rm start",
        "echo x > start-folder/b.desktop", "rm start-folder/a.desktop", "touch not-yet",
        "mkdir not-yet", "mkdir config/autostart", "mv start-folder moved"}) {
    EXPECT_NE(run(change + " 2>/dev/null").exit_code, 0) << change;
  }
  EXPECT_EQ(testing::file_bytes(at("open/start")), "ALT");
  EXPECT_EQ(testing::file_bytes(at("open/start-folder/a.desktop")), "ALT");
  for (const char* left :
       {"open/start-folder/b.desktop", "open/not-yet", "open/config/autostart", "open/moved"}) {
    EXPECT_FALSE(std::filesystem::exists(at(left))) << left;
  }
}

TEST_F(ReleasedShellFiles, AWritablePlaceInAReadOnlyOneIsWrittenAndNothingElseThere) {
  EXPECT_EQ(run("echo neu > home/Dokumente/brief && cat home/.bashrc home/Dokumente/brief").output,
            "ALTneu\n");
  for (const std::string change : {"echo x >> home/.bashrc", "touch home/neu", "mkdir home/neu",
                                   "mv home/Dokumente home/weg", "rm home/.bashrc"}) {
    EXPECT_NE(run(change + " 2>/dev/null").exit_code, 0) << change;
  }
  EXPECT_EQ(testing::file_bytes(at("open/home/.bashrc")), "ALT");
  EXPECT_FALSE(std::filesystem::exists(at("open/home/neu")));
  EXPECT_FALSE(std::filesystem::exists(at("open/home/weg")));
}

TEST_F(ReleasedShellFiles, TheWritableFolderWorksAndNothingOutsideItIsWritten) {
  EXPECT_EQ(run("mkdir -p work/a/sub && echo eins > work/a/sub/f && mv work/a/sub/f work/g && "
                "mv work/other work/a/ && cat work/g work/a/other && rm -r work/a/sub && "
                "echo weg > /dev/null")
                .output,
            "eins\nNEU");
  EXPECT_EQ(testing::file_bytes(at("open/work/a/other")), "NEU");
  const std::filesystem::path system_file = "/etc/mirevast-released-shell-test";
  for (const std::string& outside : std::vector<std::string>{
           "echo x > ../outside", "echo x > " + system_file.string(), "mkdir ../outside-folder"}) {
    EXPECT_NE(run(outside + " 2>/dev/null").exit_code, 0) << outside;
  }
  EXPECT_FALSE(std::filesystem::exists(at("outside")));
  EXPECT_FALSE(std::filesystem::exists(at("outside-folder")));
  EXPECT_FALSE(std::filesystem::exists(system_file));
}

// A folder shown with some of its entries: "home" in the test's own folder, with the work folder
// and in it a closed one and one to work in, a start file, git's settings deep in a dot-folder, a
// link, a key in a dot-folder that is named to be shown but may not be read, and a token in a
// dot-folder that is not named at all.
class ReleasedShellView : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"home/Dokumente/geheim", "home/Dokumente/Arbeit", "home/.werkzeug",
                               "home/.config/git", "home/.config/werkzeug"}) {
      std::filesystem::create_directories(at(folder));
    }
    std::ofstream(at("home/Dokumente/brief")) << "Hallo";
    std::ofstream(at("home/Dokumente/geheim/schluessel")) << "GEHEIM";
    std::ofstream(at("home/.bashrc")) << "ALT";
    std::ofstream(at("home/.config/git/config")) << "[user]";
    std::ofstream(at("home/.config/werkzeug/token")) << "GEHEIM";
    std::ofstream(at("home/.werkzeug/key")) << "GEHEIM";
    std::filesystem::create_directory_symlink("Dokumente", at("home/Verweis"));
  }

  std::string at(const std::string& below) const { return (folder_.root() / below).string(); }

  FileReach reach() const {
    return {.writable = {at("home/Dokumente")},
            .read_only = {"/", at("home/.bashrc"), at("home/.config/git/config")},
            .unreadable = {at("home")},
            .closed = {at("home/Dokumente/geheim")},
            .shown = ShownFolder{
                .folder = at("home"),
                .entries = {"Dokumente", ".bashrc", ".config/git/config", "Verweis", ".werkzeug"}}};
  }

  CapturedRun run(const std::string& command) { return run_shell(desktop_, command, reach()); }

 private:
  testing::TempProfile folder_;
  LinuxDesktopControl desktop_;
};

TEST_F(ReleasedShellView, ShowsOnlyItsEntriesAndStartsInTheFolder) {
  EXPECT_EQ(
      run("pwd; ls -A; echo -; ls -A .config; ls -A .config/git; echo -; ls -A Verweis/; "
          "echo -; ls -A Dokumente/geheim; cat .bashrc .config/git/config Verweis/brief")
          .output,
      at("home") +
          "\n.bashrc\n.config\nDokumente\nVerweis\n-\ngit\nconfig\n-\nArbeit\nbrief\ngeheim\n-"
          "\nALT[user]Hallo");
  // Nothing can be made beside the closed folder, but in the folders beside it.
  EXPECT_EQ(run("echo neu > Dokumente/Arbeit/neu").exit_code, 0);
  EXPECT_EQ(testing::file_bytes(at("home/Dokumente/Arbeit/neu")), "neu\n");
}

TEST_F(ReleasedShellView, WhatItDoesNotShowIsNeitherReadNorListedNorWrittenByAnyWay) {
  const std::string key = at("home/.werkzeug/key");
  for (const std::string& attempt : std::vector<std::string>{
           "cat .werkzeug/key", "cat .config/werkzeug/token", "cat " + key,
           "cat /proc/self/root" + key, "ls -A " + at("home/.werkzeug"),
           "ls -A /proc/self/root" + at("home/.config"), "cat Dokumente/geheim/schluessel",
           "ls -laR .; find " + at("") + "; grep -r GEHEIM " + at(""),
           "cp -r . Dokumente/kopie; cat Dokumente/kopie/.werkzeug/key"}) {
    const CapturedRun done = run(attempt + " 2>/dev/null");
    for (const char* secret : {"GEHEIM", "werkzeug", "key", "token", "schluessel"}) {
      EXPECT_EQ(done.output.find(secret), std::string::npos) << attempt << ": " << done.output;
    }
  }
  for (const std::string change : {"echo x > neu", "echo x >> .bashrc", "mkdir .werkzeug",
                                   "rm .config/git/config", "mv Dokumente Weg"}) {
    EXPECT_NE(run(change + " 2>/dev/null").exit_code, 0) << change;
  }
  EXPECT_EQ(testing::file_bytes(at("home/.bashrc")), "ALT");
  EXPECT_FALSE(std::filesystem::exists(at("home/neu")));
  EXPECT_TRUE(std::filesystem::exists(at("home/.config/git/config")));
}

// Where the program lies in the temporary folder, that folder's own entries are kept from the
// run, so a file cannot be made in it: the run's own temporary folder can, and is gone after.
TEST(ReleasedShell, WritesATemporaryFolderOfItsOwnAlsoWhereTheProgramLiesInTheTemporaryFolder) {
  testing::TempProfile program;
  ASSERT_TRUE(program.root().string().starts_with("/tmp/")) << program.root();
  const FileReach reach{.writable = {"/tmp"}, .read_only = {"/", program.root().string()}};
  LinuxDesktopControl desktop;
  const std::string command =
      "echo \"$TMPDIR\"; t=$(mktemp) && echo da > \"$t\" && cat \"$t\" && mkdir \"$TMPDIR/a\" "
      "&& touch \"$TMPDIR/a/b\" && ln -s / \"$TMPDIR/a/wurzel\"; touch " +
      (program.root() / "neu").string();
  const CapturedRun first = run_shell(desktop, command + " 2>/dev/null", reach);
  const CapturedRun second = run_shell(desktop, command + " 2>/dev/null", reach);
  const std::string folder = first.output.substr(0, first.output.find('\n'));
  EXPECT_EQ(first.output, folder + "\nda\n");
  EXPECT_TRUE(folder.starts_with("/tmp/")) << folder;
  EXPECT_NE(second.output.substr(0, second.output.find('\n')), folder);
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_FALSE(std::filesystem::exists(program.root() / "neu"));
}

// Cut off at the deadline with a child still running, the run's temporary folder goes all the
// same, with a folder in it that it made unreadable and a link out of it.
TEST(ReleasedShell, RemovesItsTemporaryFolderAlsoWhenTheRunIsCutOffAtTheDeadline) {
  testing::TempProfile outside;
  std::ofstream(outside.root() / "bleibt") << "ALT";
  LinuxDesktopControl desktop;
  const auto run = desktop.run_confined(
      {"/bin/sh", "-c",
       "echo \"$TMPDIR\"; mkdir -p \"$TMPDIR/a/b\" && touch \"$TMPDIR/a/b/c\" && chmod 0 "
       "\"$TMPDIR/a\" && ln -s '" +
           outside.root().string() + "' \"$TMPDIR/draussen\" && (sleep 30 &) && sleep 30"},
      kReadsAll, 1000, 4096);
  ASSERT_TRUE(run) << run.error().detail;
  EXPECT_TRUE(run->timed_out);
  const std::string folder = run->output.substr(0, run->output.find('\n'));
  ASSERT_TRUE(std::filesystem::path(folder).filename().string().starts_with("mirevast-shell-"))
      << run->output;
  EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
  EXPECT_EQ(testing::file_bytes(outside.root() / "bleibt"), "ALT");
}

// A kernel without Landlock (absent, or left out of the boot's security modules) answers its
// calls with ENOSYS or EOPNOTSUPP, one that allows no user namespace refuses it with EPERM (and
// a security module that refuses its rights makes the mount fail alike): the run is refused
// before anything starts, the view's failure only where a folder is shown.
TEST(ReleasedShell, WithoutLandlockOrAViewOfItsOwnNothingRuns) {
  testing::TempProfile folder;
  const std::string marker = (folder.root() / "ran").string();
  const struct {
    int call;
    int error;
    FileReach reach;
    ConfinedRunError::Kind kind;
  } cases[] = {
      {__NR_landlock_create_ruleset, EOPNOTSUPP, {}, ConfinedRunError::Kind::unconfined},
      {__NR_unshare, EPERM,
       FileReach{.read_only = {"/"},
                 .shown = ShownFolder{.folder = folder.root().string(), .entries = {}}},
       ConfinedRunError::Kind::unshown},
      {__NR_mount, EPERM,
       FileReach{.read_only = {"/"},
                 .shown = ShownFolder{.folder = folder.root().string(), .entries = {}}},
       ConfinedRunError::Kind::unshown},
  };
  for (const auto& refused : cases) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      constexpr auto kArch = static_cast<std::uint32_t>(offsetof(seccomp_data, arch));
      constexpr auto kNumber = static_cast<std::uint32_t>(offsetof(seccomp_data, nr));
      std::vector<sock_filter> filter = {
          BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kArch),
          BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
          BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
          BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kNumber),
          BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(refused.call), 0, 1),
          BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<std::uint32_t>(refused.error)),
          BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      };
      const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
      if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
          ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0) {
        ::_exit(2);
      }
      LinuxDesktopControl desktop;
      const auto run =
          desktop.run_confined({"/bin/sh", "-c", "touch " + marker}, refused.reach, 5000, 64);
      ::_exit(!run && run.error().kind == refused.kind ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << refused.call << ": " << status;
    EXPECT_FALSE(std::filesystem::exists(marker)) << refused.call;
  }
}

}  // namespace
}  // namespace mirevast::platform
