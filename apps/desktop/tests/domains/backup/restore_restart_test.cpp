// The real program and keyring: a backup staged by one run is applied by the next start, and a
// start killed at any moment leaves a database that opens whole.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "base/json.hpp"
#include "db/cipher/connection.hpp"
#include "db/statement.hpp"
#include "domains/backup/staged_restore.hpp"
#include "support/live_database.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::backup {
namespace {

namespace fs = std::filesystem;
using testing::file_bytes;
using testing::read_text;
using testing::run_program;
using testing::shell_output;
using testing::TempProfile;

// The backup passphrase is 14 characters long, so it passes the minimum of 8 that the first test
// checks with a shorter one.
constexpr std::string_view kRestartPassphrase = "Neustart-Probe";
constexpr std::string_view kMarker = "SELECT value FROM settings WHERE key = 'restore_marker'";

// Each test runs the program as a child process and looks at the files it leaves. The marker row
// in settings tells the database states apart: a test sets it before and after a backup and later
// reads which value came through.
class RestoreRestartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves out the test body, but TearDown still runs, so it must cope with a scope
    // that was never set up.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
      GTEST_SKIP() << "no D-Bus session bus; scripts/test runs this against a private keyring";
    }
    // The scope ends in this process's id, so test runs at the same time keep separate keyring
    // entries. It is set before the first call because the lookup below uses the same suffix.
    setenv("MIREVAST_CREDENTIAL_SCOPE", suffix.c_str(), 1);
    // This first start has to come before the lookup: the scope is new, so a key is in the keyring
    // only once the program has run under it.
    ASSERT_EQ(call({"has_pending_restore"}), "false\n");
    const std::string hex = shell_output("secret-tool lookup service com.kelmaro.app." + suffix +
                                         " entry db_encryption_key");
    key = db::cipher::Key::parse("x'" + hex + "'");
    ASSERT_TRUE(key);
  }
  void TearDown() override {
    shell_output("secret-tool clear service com.kelmaro.app." + suffix);
    unsetenv("MIREVAST_CREDENTIAL_SCOPE");
  }

  std::string call(std::vector<std::string> args) {
    args.insert(args.begin(), "call");
    return run_program(profile, args).out;
  }
  fs::path live() const { return profile.data_dir() / "kelmaro.db"; }
  void set_marker(const std::string& value) {
    auto db = db::cipher::open(live(), key);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db::execute_script(db->get(),
                                   "INSERT OR REPLACE INTO settings(key, value) VALUES "
                                   "('restore_marker', '" +
                                       value + "')"));
  }
  std::string stage_args(std::string_view passphrase) const {
    return Json{{"passphrase", passphrase}, {"backupPath", backup.string()}}.dump();
  }

  TempProfile profile;
  std::string suffix = "restore-" + std::to_string(getpid());
  fs::path backup = profile.root() / "sicherung.bin";
  std::optional<db::cipher::Key> key;
};

TEST_F(RestoreRestartTest, TheNextStartAppliesTheStagedBackup) {
  set_marker("gesichert");
  EXPECT_EQ(call({"create_backup",
                  Json{{"passphrase", "1234567"}, {"destPath", backup.string()}}.dump()}),
            "{\"message\":\"Das Backup-Passwort muss mindestens 8 Zeichen haben.\"}\n");
  ASSERT_EQ(call({"create_backup",
                  Json{{"passphrase", kRestartPassphrase}, {"destPath", backup.string()}}.dump()}),
            "null\n");
  // From here the two states differ: the backup holds "gesichert" and the live database "danach".
  set_marker("danach");

  EXPECT_NE(call({"stage_restore", stage_args("falsch")}).find("Falsches Passwort"),
            std::string::npos);
  // Both commands go into one script and so into one process. A separate call would be a new
  // start, which applies the staged file before it answers and so could not report it as pending.
  const fs::path script = profile.root() / "stage.txt";
  testing::write_bytes(
      script, "stage_restore " + stage_args(kRestartPassphrase) + "\nhas_pending_restore {}\n");
  const std::string staged = call({"--script", script.string()});
  EXPECT_NE(staged.find("answer stage_restore null"), std::string::npos) << staged;
  EXPECT_NE(staged.find("answer has_pending_restore true"), std::string::npos) << staged;

  EXPECT_EQ(call({"has_pending_restore"}), "false\n");
  EXPECT_FALSE(file_bytes(live()).starts_with("SQLite format 3"));
  EXPECT_EQ(read_text(live(), key, std::string(kMarker)), "gesichert");
  // The replaced database must be put aside exactly once, still readable with the same key and
  // still holding the later marker.
  int copies = 0;
  for (const auto& entry : fs::directory_iterator(profile.data_dir())) {
    if (entry.path().filename().string().starts_with("kelmaro.db.pre-restore-")) {
      ++copies;
      EXPECT_EQ(read_text(entry.path(), key, std::string(kMarker)), "danach");
    }
  }
  EXPECT_EQ(copies, 1);
}

// The marker is not changed after the backup, so the old and the restored database both read
// "gesichert" and either one may be found after a kill.
TEST_F(RestoreRestartTest, AStartKilledAtAnyMomentLeavesAWholeDatabase) {
  set_marker("gesichert");
  ASSERT_EQ(call({"create_backup",
                  Json{{"passphrase", kRestartPassphrase}, {"destPath", backup.string()}}.dump()}),
            "null\n");
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delay_us(0, 60000);
  for (int round = 0; round < 20; ++round) {
    // Staging is done in the test process, since running the program for it would be a start of
    // its own. Each round stages afresh, whatever the last kill left.
    ASSERT_TRUE(restore_from_backup(kRestartPassphrase, backup, profile.data_dir(), *key));
    auto child = testing::spawn_program(profile, {"call", "has_pending_restore"});
    // The kill falls between 0 and 60 milliseconds after the spawn, so over 20 rounds it can hit
    // before, during or after the move.
    usleep(static_cast<useconds_t>(delay_us(random)));
    kill(child.pid, SIGKILL);
    // Only after the child is reaped can it no longer change the files checked below.
    waitpid(child.pid, nullptr, 0);
    close(child.stdout_fd);

    // With no live file the kill fell between moving the old database aside and moving the new one
    // in. The pending file must then still be there and whole.
    const bool live_there = fs::exists(live());
    const fs::path whole = live_there ? live() : profile.data_dir() / kPendingRestoreName;
    EXPECT_EQ(read_text(whole, key, "PRAGMA integrity_check"), "ok") << "round " << round;
    EXPECT_EQ(read_text(whole, key, std::string(kMarker)), "gesichert") << "round " << round;
  }
  // A last undisturbed start finishes whatever the final kill interrupted.
  EXPECT_EQ(call({"has_pending_restore"}), "false\n");
  EXPECT_EQ(read_text(live(), key, "PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace mirevast::backup
