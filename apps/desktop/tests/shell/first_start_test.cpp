// The first start on a clean profile leaves an encrypted, migrated database behind, with its
// key in the real keyring and the data folder and the file closed to other users; killed at any
// moment, it leaves no database or a whole one; started several times at once, it makes one key
// that every start uses. A stored key that does not open the database is refused in German and
// the file left alone. Needs the session bus with the keyring daemon that scripts/test starts.

#include <gtest/gtest.h>
#include <openssl/sha.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <thread>

#include "base/json.hpp"
#include "db/cipher/connection.hpp"
#include "db/migrations.hpp"
#include "support/child_process.hpp"
#include "support/live_database.hpp"
#include "support/started_profile.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::testing {
namespace {

// Every log file of the profile, one after another.
std::string logs_of(const TempProfile& profile) {
  std::string all;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(profile.log_dir(), ignored)) {
    all += file_bytes(entry.path());
  }
  return all;
}

std::string sha256(const std::string& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  return std::string(reinterpret_cast<char*>(digest), sizeof digest);
}

// A backup the program wrote of the profile's database, which the start's refusals then name.
std::filesystem::path write_backup(const TempProfile& profile) {
  const auto backup = profile.root() / "Sicherung.mrvsbak";
  EXPECT_EQ(run_program(profile,
                        {"call", "create_backup",
                         Json{{"passphrase", "lang-genug"}, {"destPath", backup.string()}}.dump()})
                .exit_code,
            0);
  return backup;
}

// A refusal that names the newest backup and how to begin afresh.
void expect_way_back(const std::string& refusal, const std::filesystem::path& backup,
                     const std::filesystem::path& file) {
  EXPECT_NE(refusal.find("Die neueste Sicherung ist " + backup.string() + " vom "),
            std::string::npos)
      << refusal;
  EXPECT_NE(refusal.find("Um neu zu beginnen, verschiebe " + file.string()), std::string::npos)
      << refusal;
}

// The first column of the first row, or "" when the statement fails.
std::string first_text(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  std::string text;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  sqlite3_finalize(statement);
  return text;
}

// The program's entries live under a scope of their own per test, so tests never share a key.
class FirstStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
      GTEST_SKIP() << "needs the keyring session that scripts/test starts";
    }
    std::string suffix = "test_" + std::to_string(::getpid()) + "_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
    scope = "com.kelmaro.app." + suffix;
    setenv("MIREVAST_CREDENTIAL_SCOPE", suffix.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("MIREVAST_CREDENTIAL_SCOPE");
    if (!scope.empty()) {
      std::system(("secret-tool clear service '" + scope + "' entry db_encryption_key").c_str());
    }
  }
  std::string lookup_key() {
    return shell_output("secret-tool lookup service '" + scope + "' entry db_encryption_key");
  }

  TempProfile profile;
  std::string scope;
};

TEST_F(FirstStartTest, LeavesAnEncryptedMigratedDatabase) {
  ProgramResult result = run_program(profile, {"call", "get_runtime_mode"});
  ASSERT_EQ(result.exit_code, 0) << result.out;

  EXPECT_TRUE(std::regex_match(lookup_key(), std::regex("[0-9a-f]{64}\n?")));
  std::string bytes = file_bytes(profile.data_dir() / "kelmaro.db");
  ASSERT_GE(bytes.size(), 4096u);
  EXPECT_EQ(bytes.size() % 4096, 0u);
  EXPECT_NE(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));
  struct stat info {};
  ASSERT_EQ(stat(profile.data_dir().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // A second start opens the same file under the same key and changes nothing.
  ASSERT_EQ(run_program(profile, {"call", "get_runtime_mode"}).exit_code, 0);
}

TEST_F(FirstStartTest, WrongStoredKeyIsRefusedInGermanAndLeavesTheFileAlone) {
  ASSERT_EQ(run_program(profile, {"call", "get_runtime_mode"}).exit_code, 0);
  auto file = profile.data_dir() / "kelmaro.db";
  std::string before = sha256(file_bytes(file));
  std::string store = "printf %s " + std::string(64, 'e') +
                      " | secret-tool store --label=k service '" + scope +
                      "' entry db_encryption_key";
  ASSERT_EQ(std::system(store.c_str()), 0);

  for (int start = 0; start < 2; ++start) {  // and again: nothing was made in its place
    const ProgramResult refused = run_program_keeping_stderr(profile, {"call", "get_runtime_mode"});
    EXPECT_NE(refused.exit_code, 0);
    EXPECT_TRUE(refused.err.starts_with(
        "Mirevast konnte nicht starten: Die Datenbank " + file.string() +
        " lässt sich mit dem Schlüssel aus deinem Schlüsselspeicher nicht öffnen: Entweder gehört "
        "der Schlüssel nicht zu dieser Datei, oder die Datei ist beschädigt. Die Datei bleibt "
        "unverändert, und es wird keine neue angelegt. Eine Sicherung, die Mirevast geschrieben "
        "hat, ist nicht bekannt. Um neu zu beginnen, verschiebe " +
        file.string()))
        << refused.err;
    EXPECT_EQ(sha256(file_bytes(file)), before);
  }
  EXPECT_EQ(lookup_key(), std::string(64, 'e'));
  const std::string logs = logs_of(profile);
  EXPECT_NE(logs.find("Failed to setup app: the database " + file.string() +
                      " cannot be read with the stored key: file is not a database"),
            std::string::npos)
      << logs;
  EXPECT_EQ(logs.find(std::string(64, 'e')), std::string::npos);
}

// A keyring that answers without the database's key (made anew, or the data folder moved to
// another computer): the start names the newest backup and the way to begin afresh, and makes no
// key over the database.
TEST_F(FirstStartTest, AMissingKeyNamesTheNewestBackup) {
  const auto file = profile.data_dir() / "kelmaro.db";
  const auto backup = write_backup(profile);
  const std::string before = sha256(file_bytes(file));
  ASSERT_EQ(
      std::system(("secret-tool clear service '" + scope + "' entry db_encryption_key").c_str()),
      0);
  for (int start = 0; start < 2; ++start) {  // and again: no key was made meanwhile
    const ProgramResult refused = run_program_keeping_stderr(profile, {"call", "get_runtime_mode"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_TRUE(
        refused.err.starts_with("Mirevast konnte nicht starten: Der Schlüssel der Datenbank " +
                                file.string() + " ist nicht zu bekommen."))
        << refused.err;
    EXPECT_NE(refused.err.find("fehlt auf diesem Gerät"), std::string::npos) << refused.err;
    expect_way_back(refused.err, backup, file);
    EXPECT_EQ(lookup_key(), "");
    EXPECT_EQ(sha256(file_bytes(file)), before);
  }
  // Moved aside, the file gives way to a new database under a new key.
  std::filesystem::rename(file, profile.root() / "kelmaro.db.alt");
  EXPECT_EQ(run_program(profile, {"call", "get_runtime_mode"}).exit_code, 0);
  EXPECT_TRUE(std::regex_match(lookup_key(), std::regex("[0-9a-f]{64}\n?")));
}

// A database file that is there but holds nothing, or is another program's plain database, is
// never taken for a first start: the start is refused with the newest backup and the way to
// begin afresh, and the file stays as it was, to the byte.
TEST_F(FirstStartTest, AnEmptyOrForeignDatabaseFileIsRefusedAndLeftAsItIs) {
  const auto file = profile.data_dir() / "kelmaro.db";
  const auto backup = write_backup(profile);
  const struct {
    const char* name;
    std::function<void()> leave;
    std::string refusal;
  } cases[] = {
      {"emptied", [&] { std::ofstream(file, std::ios::trunc); },
       "Die Datenbank " + file.string() + " ist leer (0 Byte)"},
      {"foreign",
       [&] {
         std::filesystem::remove(file);
         auto db = db::cipher::open(file, std::nullopt);
         sqlite3_exec(db->get(), "CREATE TABLE photos(id INTEGER PRIMARY KEY, path TEXT)", nullptr,
                      nullptr, nullptr);
       },
       "Die Datei " + file.string() + " ist keine Datenbank von Mirevast"},
  };
  for (const auto& c : cases) {
    c.leave();
    const std::string before = file_bytes(file);
    for (int start = 0; start < 2; ++start) {  // and again: nothing was made in its place
      const ProgramResult refused = run_program_keeping_stderr(profile, {"--serve", "--port", "0"});
      EXPECT_EQ(refused.exit_code, 1) << c.name;
      EXPECT_EQ(refused.out, "") << c.name;
      EXPECT_TRUE(refused.err.starts_with("Mirevast konnte nicht starten: " + c.refusal))
          << refused.err;
      expect_way_back(refused.err, backup, file);
      EXPECT_EQ(file_bytes(file), before) << c.name;
    }
  }
  // Moved aside by the user, the file gives way to a new database under the same key.
  std::filesystem::rename(file, profile.root() / "kelmaro.db.alt");
  EXPECT_EQ(run_program(profile, {"call", "get_runtime_mode"}).exit_code, 0);
}

TEST_F(FirstStartTest, TheDatabaseFileIsTheOwnersAlone) {
  ASSERT_EQ(run_program(profile, {"call", "get_runtime_mode"}).exit_code, 0);
  const auto file = profile.data_dir() / "kelmaro.db";
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // A file an older version left readable for others is narrowed at the next start.
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  ASSERT_EQ(run_program(profile, {"call", "get_runtime_mode"}).exit_code, 0);
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A backup of the profile's database written by the program's own command.
ProgramResult backup_to(const StartedProfile& started, const std::filesystem::path& to) {
  return run_program(started.profile(),
                     {"call", "create_backup",
                      Json{{"passphrase", "lang-genug"}, {"destPath", to.string()}}.dump()});
}

// Damage past what a start reads is met by the backup, which reads every page: it is told with
// the way to the newest backup, not in the engine's words.
TEST(DamagedDatabase, ABackupThatMeetsDamageNamesTheWayToTheNewestBackup) {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    GTEST_SKIP() << "needs the keyring session that scripts/test starts";
  }
  StartedProfile started;
  const auto earlier = started.profile().root() / "Montag.mrvsbak";
  const auto backup = [&](const std::filesystem::path& to) { return backup_to(started, to); };
  ASSERT_EQ(backup(earlier).exit_code, 0);
  started.with_database([](sqlite3* db) {
    sqlite3_exec(db,
                 "CREATE TABLE filler(bytes BLOB);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 64) "
                 "INSERT INTO filler SELECT randomblob(3000) FROM n",
                 nullptr, nullptr, nullptr);
  });
  {
    // The last page's bytes are changed: its check fails when it is read.
    std::fstream file(started.database(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(-2048, std::ios::end);
    file.write(std::string(64, '\x5a').data(), 64);
  }
  const ProgramResult failed = backup(started.profile().root() / "Dienstag.mrvsbak");
  EXPECT_EQ(failed.exit_code, 1);
  const Json error = Json::parse(failed.out.substr(0, failed.out.find('\n')), nullptr, false);
  ASSERT_TRUE(error.is_object()) << failed.out;
  EXPECT_EQ(error.value("code", ""), "database_damaged");
  const std::string message = error.value("message", "");
  EXPECT_TRUE(
      message.starts_with("Die Datenbank " + started.database().string() + " ist beschädigt"))
      << message;
  EXPECT_NE(message.find("Die neueste Sicherung ist " + earlier.string()), std::string::npos)
      << message;
  EXPECT_NE(message.find("Backup wiederherstellen"), std::string::npos) << message;
  EXPECT_EQ(message.find("malformed"), std::string::npos) << message;
  EXPECT_FALSE(std::filesystem::exists(started.profile().root() / "Dienstag.mrvsbak"));
}

// Damage a copy of the whole database would carry along: a page of an index, which the copy
// never reads, or rows a copy taken in the middle of an import holds without their import. No
// backup is made of it, and the newest backup named is still the sound one.
TEST(DamagedDatabase, NoBackupIsMadeOfADamagedDatabaseAndTheNewestStaysTheSoundOne) {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    GTEST_SKIP() << "needs the keyring session that scripts/test starts";
  }
  struct Case {
    const char* name;
    std::function<void(StartedProfile&)> damage;
    const char* told;
  };
  const std::vector<Case> cases = {
      {"a page of an index",
       [](StartedProfile& started) {
         int index_page = 0;
         started.with_database([&](sqlite3* db) {
           sqlite3_exec(db,
                        "CREATE TABLE filler(bytes TEXT);"
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                        "400) INSERT INTO filler SELECT hex(randomblob(300)) FROM n;"
                        "CREATE INDEX filler_bytes ON filler(bytes);",
                        nullptr, nullptr, nullptr);
           index_page = std::stoi(
               first_text(db, "SELECT rootpage FROM sqlite_master WHERE name = 'filler_bytes'"));
         });
         std::fstream file(started.database(), std::ios::in | std::ios::out | std::ios::binary);
         file.seekp((index_page - 1) * 4096 + 1024);
         file.write(std::string(64, '\x5a').data(), 64);
       },
       "Ein Teil davon lässt sich nicht mehr lesen."},
      {"rows of an import that is not there",
       [](StartedProfile& started) {
         started.with_database([](sqlite3* db) {
           sqlite3_exec(db,
                        "PRAGMA foreign_keys = OFF;"
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                        "15) INSERT INTO bank_transactions (organization_id, bank_import_id, "
                        "occurred_on, description, amount_cents, direction) SELECT 1, 4711, "
                        "'2026-03-02', 'Buchung ' || i, 1200, 'expense' FROM n",
                        nullptr, nullptr, nullptr);
         });
       },
       "Einträge darin verweisen auf andere, die in ihr fehlen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartedProfile started;
    const auto sound = started.profile().root() / "Montag.mrvsbak";
    const auto backup = [&](const std::filesystem::path& to) { return backup_to(started, to); };
    ASSERT_EQ(backup(sound).exit_code, 0);
    const auto note = started.profile().data_dir() / "newest-backup";
    const std::string noted = file_bytes(note);
    c.damage(started);

    const auto refused_at = started.profile().root() / "Dienstag.mrvsbak";
    const ProgramResult refused = backup(refused_at);
    EXPECT_EQ(refused.exit_code, 1);
    const Json error = Json::parse(refused.out.substr(0, refused.out.find('\n')), nullptr, false);
    ASSERT_TRUE(error.is_object()) << refused.out;
    EXPECT_EQ(error.value("code", ""), "database_damaged");
    const std::string message = error.value("message", "");
    EXPECT_TRUE(message.starts_with("Die Datenbank " + started.database().string() +
                                    " ist beschädigt: " + c.told))
        << message;
    EXPECT_NE(message.find("Davon legt Mirevast keine Sicherung an"), std::string::npos) << message;
    EXPECT_NE(message.find("Die neueste Sicherung ist " + sound.string()), std::string::npos)
        << message;
    EXPECT_FALSE(std::filesystem::exists(refused_at));
    EXPECT_EQ(file_bytes(note), noted);
  }
}

std::string service_of(const TempProfile& profile) {
  return "com.kelmaro.app." + profile.credential_scope_suffix();
}

// Empty when the profile holds no database or a whole one, else what is wrong with it.
std::string database_fault(const TempProfile& profile) {
  const auto file = profile.data_dir() / "kelmaro.db";
  if (!std::filesystem::exists(file)) {
    return "";
  }
  std::string key = shell_output("secret-tool lookup service '" + service_of(profile) +
                                 "' entry db_encryption_key");
  auto parsed = db::cipher::Key::parse("x'" + key.substr(0, 64) + "'");
  if (!parsed) {
    return "a database without its key";
  }
  auto db = db::cipher::open(file, parsed, SQLITE_OPEN_READONLY);
  if (!db) {
    return "unreadable: " + db.error().message;
  }
  if (first_text(db->get(), "PRAGMA integrity_check") != "ok") {
    return "damaged";
  }
  const std::string applied =
      first_text(db->get(), "SELECT COUNT(*) FROM schema_migrations WHERE success = 1");
  if (applied != std::to_string(db::embedded_migrations().size())) {
    return applied + " of the migrations applied";
  }
  return "";
}

// Four starts at once on a new profile, as a window, an autostart and calls meet on the first
// day: one key is made, and every start opens the database under it.
TEST(FirstStartRace, StartsAtOnceOnANewProfileShareOneKey) {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    GTEST_SKIP() << "needs the keyring session that scripts/test starts";
  }
  constexpr int kRounds = 20;
  constexpr int kStarts = 4;
  for (int round = 0; round < kRounds; ++round) {
    TempProfile profile;
    std::vector<SpawnedProgram> starts;
    for (int i = 0; i < kStarts; ++i) {
      starts.push_back(spawn_program(profile, {"call", "get_runtime_mode"}));
    }
    for (SpawnedProgram& start : starts) {
      char buffer[256];
      while (::read(start.stdout_fd, buffer, sizeof buffer) > 0) {
      }
      ::close(start.stdout_fd);
      int status = 0;
      ::waitpid(start.pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    EXPECT_EQ(database_fault(profile), "") << "round " << round;
    EXPECT_EQ(run_program(profile, {"call", "get_runtime_mode"}).exit_code, 0) << "round " << round;
    std::system(("secret-tool clear service '" + service_of(profile) + "'").c_str());
  }
}

TEST(FirstStartKilled, LeavesNoDatabaseOrAWholeOneAndTheNextStartGoesOn) {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    GTEST_SKIP() << "needs the keyring session that scripts/test starts";
  }
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // The kills are spread over the time a whole first start takes here.
  using StartClock = std::chrono::steady_clock;
  const auto probe_start = StartClock::now();
  {
    TempProfile probe;
    ASSERT_EQ(run_program(probe, {"call", "get_runtime_mode"}).exit_code, 0);
    std::system(("secret-tool clear service '" + service_of(probe) + "'").c_str());
  }
  const auto whole_start = StartClock::now() - probe_start;
  std::uniform_int_distribution<long> delay_us(
      0, std::chrono::duration_cast<std::chrono::microseconds>(whole_start).count());

  for (int round = 0; round < 20; ++round) {
    TempProfile profile;
    const auto delay = std::chrono::microseconds(delay_us(random));
    SpawnedProgram child = spawn_program(profile, {"call", "get_runtime_mode"});
    std::this_thread::sleep_for(delay);
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
    ::close(child.stdout_fd);

    EXPECT_EQ(database_fault(profile), "") << "killed after " << delay.count() << " us";
    EXPECT_EQ(run_program(profile, {"call", "get_runtime_mode"}).exit_code, 0);
    EXPECT_TRUE(std::filesystem::exists(profile.data_dir() / "kelmaro.db"));
    EXPECT_EQ(database_fault(profile), "") << "after the start that followed";
    std::system(("secret-tool clear service '" + service_of(profile) + "'").c_str());
  }
}

}  // namespace
}  // namespace mirevast::testing
