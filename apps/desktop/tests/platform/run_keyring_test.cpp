// The keyring scripts/run makes on a machine without a session (scripts/with-keyring with a home
// for its keyrings): its password is the one the README names, so that the keyring's own unlock
// dialog unlocks it once something locked it, and a later run unlocks it again. A keyring an
// earlier version made with a line break for its password is still unlocked, and the user told.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/private_keyring.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path kWithKeyring =
    std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) / "../../../scripts/with-keyring";

// One run of the script on a session bus of its own, the keyrings in `home`, kept until the
// run is ended.
class KeyringRun {
 public:
  KeyringRun(const TempProfile& profile, const std::filesystem::path& home)
      : done_(profile.root() / "run-done"), errors_(profile.root() / "run-errors") {
    std::vector<std::string> env = current_environment();
    std::erase_if(env, [](const std::string& entry) {
      return entry.starts_with("DBUS_SESSION_BUS_ADDRESS=") ||
             entry.starts_with("MIREVAST_KEYRING_PASSWORD=");
    });
    env.push_back("MIREVAST_KEYRING_HOME=" + home.string());
    env.push_back("XDG_RUNTIME_DIR=" + (profile.root() / "runtime").string());
    std::filesystem::create_directories(profile.root() / "runtime");
    std::filesystem::permissions(profile.root() / "runtime", std::filesystem::perms::owner_all);
    const std::string stderr_file = errors_.string();
    run_ = spawn_child(
        {"dbus-run-session", "--", kWithKeyring.string(), "sh", "-c",
         "printf '%s\\n' \"$DBUS_SESSION_BUS_ADDRESS\";"
         " while [ ! -e \"$0\" ]; do sleep 0.1; done",
         done_.string()},
        env, {.capture_stdout = true, .stderr_file = stderr_file.c_str(), .end_with_parent = true});
    address_ = first_line(run_.stdout_fd, std::chrono::steady_clock::now() + 30s);
  }
  ~KeyringRun() {
    std::ofstream{done_};
    ::close(run_.stdout_fd);
    ::waitpid(run_.pid, nullptr, 0);
  }
  KeyringRun(const KeyringRun&) = delete;
  KeyringRun& operator=(const KeyringRun&) = delete;

  // The session's bus, empty when the script refused to run the command.
  const std::string& address() const { return address_; }
  std::string errors() const {
    std::ifstream in(errors_);
    return {std::istreambuf_iterator<char>(in), {}};
  }

 private:
  std::filesystem::path done_;
  std::filesystem::path errors_;
  SpawnedProgram run_;
  std::string address_;
};

TEST(RunKeyring, TheKeyringScriptsRunMakesHasTheNamedPasswordAndIsUnlockedAgainAtTheNextRun) {
  TempProfile profile;
  const auto home = profile.root() / "keyring-home";
  {
    const KeyringRun first(profile, home);
    ASSERT_TRUE(first.address().starts_with("unix:")) << first.address() << first.errors();
    EXPECT_FALSE(login_collection_locked(first.address()));
    lock_login_collection(first.address());
    ASSERT_TRUE(login_collection_locked(first.address()));
    // What the unlock dialog is given.
    EXPECT_NO_THROW(unlock_with_password(first.address(), "mirevast"));
  }
  const KeyringRun second(profile, home);
  ASSERT_TRUE(second.address().starts_with("unix:")) << second.errors();
  EXPECT_FALSE(login_collection_locked(second.address()));
}

TEST(RunKeyring, AKeyringAnEarlierRunMadeWithALineBreakIsStillUnlockedAndTheUserTold) {
  TempProfile profile;
  const auto home = profile.root() / "keyring-home";
  std::filesystem::create_directories(home);
  // As the earlier script made it; its daemon's control folder its own, so that "--replace"
  // ends no other daemon than the one it started (the tests' own keyring among them).
  const auto made = profile.root() / "make-keyring";
  const auto runtime = profile.root() / "make-runtime";
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  std::ofstream(made) << "printf '\\n' | XDG_RUNTIME_DIR='" << runtime.string()
                      << "' XDG_DATA_HOME='" << home.string()
                      << "' gnome-keyring-daemon --replace --unlock --components=secrets "
                         "--daemonize >/dev/null\nsleep 1\n";
  ASSERT_EQ(shell_output("dbus-run-session -- sh '" + made.string() + "' && echo made"), "made\n");
  ASSERT_TRUE(std::filesystem::exists(home / "keyrings" / "login.keyring"));

  const KeyringRun run(profile, home);
  ASSERT_TRUE(run.address().starts_with("unix:")) << run.errors();
  EXPECT_FALSE(login_collection_locked(run.address()));
  EXPECT_NE(run.errors().find("line break"), std::string::npos) << run.errors();
}

}  // namespace
}  // namespace mirevast::testing
