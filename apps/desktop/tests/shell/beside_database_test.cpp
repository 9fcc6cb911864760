// The files the engine opens beside the database, as a copy of a profile folder, a kill or
// another program leaves them: the journal of another profile's database is set aside and never
// played, the database's own journal after a kill still rolls back, and a write-ahead log, a
// journal or a start lock that is no file the start can use is told in German with the file it
// names, every file left to the byte. Needs the session bus with the keyring daemon that
// scripts/test starts.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/live_database.hpp"
#include "support/started_profile.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::testing {
namespace {

namespace fs = std::filesystem;

const std::string kStartRefused = "Mirevast konnte nicht starten: ";

bool keyring_session_running() {
  return std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr;
}

void run_sql(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << (message ? message : "?");
  }
  sqlite3_free(message);
}

std::string value_of(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  std::string value;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  sqlite3_finalize(statement);
  return value;
}

// Rows of 3000 random bytes in a table of the test's own, each marked "alt": the file grows.
void add_ballast(const StartedProfile& started, int rows) {
  started.with_database([&](sqlite3* db) {
    run_sql(db,
            "CREATE TABLE IF NOT EXISTS ballast(id INTEGER PRIMARY KEY, mark TEXT, bytes BLOB);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(rows) +
                ") INSERT INTO ballast(mark, bytes) SELECT 'alt', randomblob(3000) FROM n");
  });
}

fs::path journal_beside(const StartedProfile& started) {
  return started.database().string() + "-journal";
}

// What a writer killed in the middle of a large change leaves, as the kernel holds its writes:
// the database with changed pages written out, and the journal that takes them back. The
// change itself is rolled back afterwards.
struct LeftByAKill {
  std::string database;
  std::string journal;
};

LeftByAKill killed_in_a_change(const StartedProfile& started) {
  LeftByAKill left;
  started.with_database([&](sqlite3* db) {
    // A small cache writes changed pages into the file before the commit.
    run_sql(db,
            "PRAGMA cache_size = 8; BEGIN; "
            "UPDATE ballast SET mark = 'neu', bytes = randomblob(3000)");
    left.database = file_bytes(started.database());
    left.journal = file_bytes(journal_beside(started));
    run_sql(db, "ROLLBACK");
  });
  return left;
}

std::vector<fs::path> journals_set_aside(const StartedProfile& started) {
  std::vector<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(started.profile().data_dir())) {
    if (entry.path().filename().string().starts_with("kelmaro.db-journal.fremd-")) {
      aside.push_back(entry.path());
    }
  }
  return aside;
}

// The journal of another profile's interrupted import, copied beside a sound database larger
// than that one: played, it would cut the file to the other's size.
TEST(BesideTheDatabase, AJournalOfAnotherProfilesDatabaseIsSetAsideAndNeverPlayed) {
  if (!keyring_session_running()) {
    GTEST_SKIP() << "needs the keyring session that scripts/test starts";
  }
  std::string foreign;
  {
    StartedProfile other;
    add_ballast(other, 200);
    foreign = killed_in_a_change(other).journal;
  }
  ASSERT_GT(foreign.size(), 50'000u);
  StartedProfile started;
  add_ballast(started, 800);
  const fs::path journal = journal_beside(started);
  write_bytes(journal, foreign);
  const std::string before = file_bytes(started.database());

  const ProgramResult refused =
      run_program_keeping_stderr(started.profile(), {"call", "get_runtime_mode"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_TRUE(file_bytes(started.database()) == before)
      << "the database now holds " << file_bytes(started.database()).size() << " bytes, not "
      << before.size();
  EXPECT_FALSE(fs::exists(journal));
  const std::vector<fs::path> aside = journals_set_aside(started);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(file_bytes(aside.front()) == foreign);
  EXPECT_TRUE(refused.err.starts_with(kStartRefused + "Neben der Datenbank " +
                                      started.database().string() + " lag " + journal.string() +
                                      ", dem Namen nach ihr Journal"))
      << refused.err;
  EXPECT_NE(refused.err.find("Mirevast hat es daher nicht eingespielt, sondern als " +
                             aside.front().string() +
                             " beiseitegelegt; die Datenbank selbst bleibt unverändert."),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(refused.err.find("Die Datei bleibt unverändert"), std::string::npos) << refused.err;

  // The next start opens the database as it was.
  ASSERT_EQ(run_program(started.profile(), {"call", "get_runtime_mode"}).exit_code, 0);
  started.with_database([](sqlite3* db) {
    EXPECT_EQ(value_of(db, "SELECT count(*) FROM ballast WHERE mark = 'alt'"), "800");
    EXPECT_EQ(value_of(db, "PRAGMA integrity_check"), "ok");
  });
  EXPECT_EQ(journals_set_aside(started), aside);
}

TEST(BesideTheDatabase, TheDatabasesOwnJournalAfterAKillStillRollsBack) {
  if (!keyring_session_running()) {
    GTEST_SKIP() << "needs the keyring session that scripts/test starts";
  }
  StartedProfile started;
  add_ballast(started, 400);
  const std::string sound = file_bytes(started.database());
  const LeftByAKill left = killed_in_a_change(started);
  ASSERT_NE(left.database, sound) << "the change never reached the file";
  write_bytes(started.database(), left.database);
  write_bytes(journal_beside(started), left.journal);

  ASSERT_EQ(run_program(started.profile(), {"call", "get_runtime_mode"}).exit_code, 0);
  started.with_database([](sqlite3* db) {
    EXPECT_EQ(value_of(db, "SELECT count(*) FROM ballast WHERE mark = 'alt'"), "400");
    EXPECT_EQ(value_of(db, "SELECT count(*) FROM ballast"), "400");
    EXPECT_EQ(value_of(db, "PRAGMA integrity_check"), "ok");
  });
  EXPECT_EQ(file_bytes(journal_beside(started)), "");
  EXPECT_TRUE(journals_set_aside(started).empty());
}

// A journal of the database's own with a page damaged after it was written: the rollback would
// stop at that page with the change half taken back. Nothing of it is played, and the way to
// the newest backup is named.
TEST(BesideTheDatabase, ItsOwnJournalDamagedSinceIsNotPlayedAndTheWayBackIsNamed) {
  if (!keyring_session_running()) {
    GTEST_SKIP() << "needs the keyring session that scripts/test starts";
  }
  StartedProfile started;
  add_ballast(started, 400);
  LeftByAKill left = killed_in_a_change(started);
  // A byte of the second record's image that its checksum does not sample.
  const std::size_t sector = static_cast<unsigned char>(left.journal[22]) << 8 |
                             static_cast<unsigned char>(left.journal[23]);
  ASSERT_GT(left.journal.size(), sector + 2 * 4104);
  left.journal[sector + 4104 + 4 + 1] ^= 0x01;
  write_bytes(started.database(), left.database);
  write_bytes(journal_beside(started), left.journal);

  const ProgramResult refused =
      run_program_keeping_stderr(started.profile(), {"call", "get_runtime_mode"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_TRUE(file_bytes(started.database()) == left.database) << "the database changed";
  EXPECT_TRUE(file_bytes(journal_beside(started)) == left.journal) << "the journal changed";
  EXPECT_TRUE(
      refused.err.starts_with(kStartRefused + "Die Datenbank " + started.database().string() +
                              " wurde mitten in einer Änderung unterbrochen, und ihr Journal " +
                              journal_beside(started).string() +
                              ", aus dem Mirevast die Änderung zurücknehmen würde, ist beschädigt"))
      << refused.err;
  EXPECT_NE(refused.err.find("Um neu zu beginnen, verschiebe " + started.database().string()),
            std::string::npos)
      << refused.err;
}

// What lies at a place beside the database, as a test compares it afterwards: a file's bytes, a
// link's target, or that a folder is there.
std::string lying_at(const fs::path& place) {
  std::error_code ec;
  const auto status = fs::symlink_status(place, ec);
  if (fs::is_symlink(status)) {
    return "-> " + fs::read_symlink(place, ec).string();
  }
  return fs::is_directory(status) ? "(Ordner)" : file_bytes(place);
}

TEST(BesideTheDatabase, AFileBesideItThatCannotBeUsedIsToldInGermanAndLeftAsItIs) {
  if (!keyring_session_running()) {
    GTEST_SKIP() << "needs the keyring session that scripts/test starts";
  }
  StartedProfile started;
  const fs::path folder = started.profile().data_dir();
  const std::string database = started.database().string();
  write_bytes(folder / "anderswo.lock", "fremd");
  std::string garbage;
  for (int i = 0; i < 20'000; ++i) {
    garbage += static_cast<char>(i * 7919 % 251);
  }
  const struct {
    const char* what;
    std::string place;
    std::function<void(const fs::path&)> leave;
    std::string told;  // after the lead, with the place's path for {}
  } cases[] = {
      {"a write-ahead log of garbage", "kelmaro.db-wal",
       [&](const fs::path& at) { write_bytes(at, garbage); },
       "Neben der Datenbank " + database + " liegt {}, ein Änderungsprotokoll (Write-Ahead-Log)"},
      {"a start lock that is a link", "kelmaro.db.lock",
       [&](const fs::path& at) {
         fs::remove(at);
         fs::create_symlink(folder / "anderswo.lock", at);
       },
       "An der Stelle der Sperrdatei {} liegt eine Verknüpfung (ein symbolischer Link)."},
      {"a start lock that is a folder", "kelmaro.db.lock",
       [](const fs::path& at) {
         fs::remove(at);
         fs::create_directory(at);
       },
       "An der Stelle der Sperrdatei {} liegt ein Ordner."},
      {"a journal that is a folder", "kelmaro.db-journal",
       [](const fs::path& at) {
         fs::remove(at);
         fs::create_directory(at);
       },
       "An der Stelle des Journals {} der Datenbank " + database + " liegt ein Ordner."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path place = folder / c.place;
    c.leave(place);
    const std::string before = file_bytes(started.database());
    const std::string left = lying_at(place);
    const ProgramResult refused =
        run_program_keeping_stderr(started.profile(), {"call", "get_runtime_mode"});
    EXPECT_EQ(refused.exit_code, 1);
    std::string told = c.told;
    told.replace(told.find("{}"), 2, place.string());
    EXPECT_TRUE(refused.err.starts_with(kStartRefused + told)) << refused.err;
    for (const char* engine_words : {"unable to open", "Code 40", "database"}) {
      EXPECT_EQ(refused.err.find(engine_words), std::string::npos) << refused.err;
    }
    EXPECT_TRUE(file_bytes(started.database()) == before) << "the database changed";
    EXPECT_TRUE(lying_at(place) == left) << "what lies there changed";
    // Moved away by the user, it is no longer in the way.
    fs::remove_all(place);
    EXPECT_EQ(run_program(started.profile(), {"call", "get_runtime_mode"}).exit_code, 0);
  }
  EXPECT_EQ(file_bytes(folder / "anderswo.lock"), "fremd");
}

}  // namespace
}  // namespace mirevast::testing
