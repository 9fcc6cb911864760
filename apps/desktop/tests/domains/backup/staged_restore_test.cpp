// Staging a restore from a backup file and applying it at the next start: refusals stage
// nothing, the staged file is encrypted under the device key, and applying moves the old
// database aside with every companion.

#include "domains/backup/staged_restore.hpp"

#include <gtest/gtest.h>

#include "db/cipher/connection.hpp"
#include "domains/backup/backup_file.hpp"
#include "domains/backup/create_backup.hpp"
#include "domains/backup/plain_image.hpp"
#include "support/live_database.hpp"

namespace mirevast::backup {
namespace {

namespace fs = std::filesystem;
using testing::device_key;
using testing::file_bytes;
using testing::LiveDatabase;
using testing::read_text;
using testing::write_bytes;

constexpr std::string_view kPassphrase = "Sicherung 2024!";

class StagedRestoreTest : public ::testing::Test {
 protected:
  StagedRestoreTest() {
    live.exec("INSERT INTO settings(key, value) VALUES ('restore_marker', 'gesichert')");
    EXPECT_TRUE(create_backup(live.pool(), live.data_dir(), kPassphrase, backup_file));
    live.exec("UPDATE settings SET value = 'danach' WHERE key = 'restore_marker'");
  }
  ~StagedRestoreTest() override { fs::remove(backup_file); }

  fs::path pending() const { return live.data_dir() / kPendingRestoreName; }

  // A backup of the live database changed by `sql` (on a plain test copy of its image).
  fs::path backup_after(const std::string& sql) {
    const fs::path plain = backup_file.string() + ".plain.db";
    {
      auto connection = live.pool().acquire();
      auto image = plain_database_image(connection->get());
      write_bytes(plain, std::string(image->data(), image->data() + image->size()));
    }
    sqlite3* db = nullptr;
    sqlite3_open(plain.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
    return seal(file_bytes(plain), ".changed");
  }

  fs::path seal(const std::string& plain, const std::string& suffix) {
    auto sealed = seal_backup({reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()},
                              kPassphrase);
    const fs::path path = backup_file.string() + suffix;
    write_bytes(path, std::string(sealed->begin(), sealed->end()));
    return path;
  }

  std::string stage(const fs::path& from, std::string_view passphrase = kPassphrase) {
    auto staged = restore_from_backup(passphrase, from, live.data_dir(), device_key());
    return staged ? "ok" : describe(staged.error());
  }

  LiveDatabase live;
  fs::path backup_file =
      fs::temp_directory_path() / ("restore-test-" + std::to_string(getpid()) + ".bin");
};

TEST_F(StagedRestoreTest, RefusalsStageNothing) {
  const std::string whole = file_bytes(backup_file);
  const fs::path cut = backup_file.string() + ".cut";
  struct Case {
    std::string bytes;
    std::string_view passphrase;
    std::string_view answer;
  } cases[] = {
      {whole, "anderes Passwort", "Falsches Passwort oder beschädigte Datei"},
      {whole.substr(0, 35), kPassphrase,
       "Diese Datei ist kein Mirevast-Backup oder ist beschädigt"},
      {"SQLite format 3" + whole.substr(15), kPassphrase,
       "Diese Datei ist kein Mirevast-Backup oder ist beschädigt"},
      {whole.substr(0, 36), kPassphrase, "Falsches Passwort oder beschädigte Datei"},
      {whole.substr(0, 40), kPassphrase, "Falsches Passwort oder beschädigte Datei"},
  };
  for (const auto& c : cases) {
    write_bytes(cut, c.bytes);
    EXPECT_EQ(stage(cut, c.passphrase), c.answer) << c.bytes.size();
    EXPECT_FALSE(has_pending_restore(live.data_dir()));
  }
  fs::remove(cut);
  EXPECT_TRUE(stage(backup_file.string() + ".fehlt").starts_with("Dateifehler: "));
}

TEST_F(StagedRestoreTest, ImagesThisBuildCannotContinueAreRefused) {
  struct Case {
    std::string sql;
    std::string_view answer;
  } cases[] = {
      {"INSERT INTO schema_migrations(version, description, success, checksum, duration_ns) "
       "VALUES (999999, 'newer', 1, x'00', 0)",
       "Dieses Backup stammt von einer anderen Mirevast-Version"},
      {"UPDATE schema_migrations SET checksum = x'00' WHERE version = 1",
       "Dieses Backup stammt von einer anderen Mirevast-Version"},
      {"UPDATE schema_migrations SET success = 0 WHERE version = 1",
       "Die Datenbank in diesem Backup ist beschädigt"},
      {"DROP TABLE schema_migrations", "Diese Datei ist kein Mirevast-Backup"},
  };
  for (const auto& c : cases) {
    const fs::path changed = backup_after(c.sql);
    EXPECT_TRUE(stage(changed).starts_with(c.answer)) << c.sql << ": " << stage(changed);
    EXPECT_FALSE(has_pending_restore(live.data_dir()));
    fs::remove(changed);
  }
}

TEST_F(StagedRestoreTest, ADamagedImageIsRefused) {
  auto connection = live.pool().acquire();
  auto image = plain_database_image(connection->get());
  ASSERT_TRUE(image);
  std::string plain(image->data(), image->data() + image->size());
  // An invalid page type on the b-tree pages after the schema page.
  const std::size_t page_size = 4096;
  for (std::size_t page = 1; page < 12 && (page + 1) * page_size <= plain.size(); ++page) {
    plain[page * page_size] = 0x5a;
  }
  const fs::path damaged = seal(plain, ".damaged");
  EXPECT_EQ(stage(damaged), describe(backup_failure(BackupError::Kind::damaged_database)));
  EXPECT_FALSE(has_pending_restore(live.data_dir()));
  fs::remove(damaged);
}

TEST_F(StagedRestoreTest, TheStagedFileIsEncryptedUnderTheDeviceKey) {
  ASSERT_EQ(stage(backup_file), "ok");
  ASSERT_TRUE(has_pending_restore(live.data_dir()));
  const std::string bytes = file_bytes(pending());
  EXPECT_FALSE(bytes.starts_with("SQLite format 3"));
  EXPECT_EQ(bytes.find("gesichert"), std::string::npos);
  EXPECT_EQ(
      read_text(pending(), device_key(), "SELECT value FROM settings WHERE key = 'restore_marker'"),
      "gesichert");
  EXPECT_EQ(read_text(pending(), device_key(), "PRAGMA integrity_check"), "ok");
  // The live database is untouched until the next start.
  EXPECT_EQ(live.text("SELECT value FROM settings WHERE key = 'restore_marker'"), "danach");
}

TEST_F(StagedRestoreTest, ApplyingMovesTheOldDatabaseAndItsCompanionsAside) {
  ASSERT_EQ(stage(backup_file), "ok");
  live.close();
  // An old rollback journal must never meet the restored database.
  write_bytes(live.data_dir() / "kelmaro.db-journal", "alter Journal-Inhalt");
  write_bytes(live.data_dir() / "kelmaro.db-wal", "alt");
  ASSERT_TRUE(apply_pending_restore(live.data_dir()));

  EXPECT_FALSE(has_pending_restore(live.data_dir()));
  EXPECT_EQ(read_text(live.file(), device_key(),
                      "SELECT value FROM settings WHERE key = 'restore_marker'"),
            "gesichert");
  std::vector<std::string> aside;
  for (const auto& entry : fs::directory_iterator(live.data_dir())) {
    const std::string name = entry.path().filename();
    if (name.starts_with("kelmaro.db")) {
      aside.push_back(name);
    }
  }
  std::sort(aside.begin(), aside.end());
  ASSERT_EQ(aside.size(), 4u) << ::testing::PrintToString(aside);
  EXPECT_EQ(aside[0], "kelmaro.db");
  const std::string copy = aside[1];
  EXPECT_TRUE(copy.starts_with("kelmaro.db.pre-restore-")) << copy;
  EXPECT_EQ(copy.size(), std::string("kelmaro.db.pre-restore-20240101-120000").size());
  EXPECT_EQ(aside[2], copy + "-journal");
  EXPECT_EQ(aside[3], copy + "-wal");
  EXPECT_EQ(file_bytes(live.data_dir() / (copy + "-journal")), "alter Journal-Inhalt");
  // Stand-ins, not real companions: reading the copy must not meet them.
  fs::remove(live.data_dir() / (copy + "-journal"));
  fs::remove(live.data_dir() / (copy + "-wal"));
  EXPECT_EQ(read_text(live.data_dir() / copy, device_key(),
                      "SELECT value FROM settings WHERE key = 'restore_marker'"),
            "danach");
}

TEST_F(StagedRestoreTest, WithoutALiveDatabaseThePendingFileSimplyMovesIn) {
  ASSERT_EQ(stage(backup_file), "ok");
  live.close();
  fs::remove(live.file());
  ASSERT_TRUE(apply_pending_restore(live.data_dir()));
  EXPECT_EQ(read_text(live.file(), device_key(), "PRAGMA integrity_check"), "ok");
  for (const auto& entry : fs::directory_iterator(live.data_dir())) {
    EXPECT_EQ(entry.path().filename().string().find("pre-restore"), std::string::npos);
  }
  // Nothing waits: a second run changes nothing.
  const std::string before = file_bytes(live.file());
  ASSERT_TRUE(apply_pending_restore(live.data_dir()));
  EXPECT_EQ(file_bytes(live.file()), before);
}

}  // namespace
}  // namespace mirevast::backup
