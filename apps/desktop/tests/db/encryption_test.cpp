// Moving a plaintext database into the encrypted form: nothing is lost whatever step fails,
// and the key is never remade for a database that already needs one. Opening the encrypted
// database at start-up names what stops it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "db/cipher/connection.hpp"
#include "db/cipher_fixture.hpp"
#include "db/encryption.hpp"
#include "db/open.hpp"
#include "platform/credential_error_text.hpp"
#include "support/memory_secret_store.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::db {
namespace {

namespace fs = std::filesystem;

// Exercises the plaintext-to-encrypted migration and the start-up open on real database files in
// temporary folders, with an in-memory store holding the key. The fixture's tests lay down a
// plaintext database, call migrate_to_encrypted_database under a held StartLock, then judge the
// outcome by the folder's names, the live file's state and its row counts. The OpenDatabase tests
// prepare an encrypted file or an empty profile, call open_database, and compare error texts, file
// bytes and permissions. The key entry in the store links the steps: what stands there decides
// whether a file can be read again.
void exec(sqlite3* db, const char* sql) {
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
}

// Gives -1 when the statement cannot be prepared or yields no row, so a missing table is never
// taken for an empty one. The table name is pasted into the SQL, so pass literals only.
std::int64_t count_rows(sqlite3* db, const char* table) {
  sqlite3_stmt* stmt = nullptr;
  std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    return -1;
  }
  std::int64_t n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  return n;
}

// A plaintext database as an older version left it, with stale companion files.
void make_plaintext_fixture(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  exec(db, "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT)");
  exec(db, "CREATE TABLE tags(name TEXT)");
  // The recursion starts at 1 and adds rows while i<250 holds, so it ends with 250 and writes
  // 'Notiz 1' to 'Notiz 250'. The tests count on exactly 250 notes and 3 tags.
  exec(db,
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<250) "
       "INSERT INTO notes(body) SELECT 'Notiz ' || i FROM n");
  exec(db, "INSERT INTO tags VALUES ('a'), ('b'), ('c')");
  sqlite3_close(db);
  // Written after the connection is closed, so SQLite has no part in them. A test that expects the
  // database to be the folder's sole file thereby also proves these two were removed.
  std::ofstream(file.string() + "-wal") << "stale";
  std::ofstream(file.string() + "-shm") << "stale";
}

class EncryptionMigrationTest : public ::testing::Test {
 protected:
  // The folder name carries spaces and single quotes on purpose: a path pasted unescaped into a
  // quoted SQL string would end at the first quote.
  EncryptionMigrationTest() : dir(profile.root() / "Daten mit 'Hochkomma'") {
    fs::create_directories(dir);
    held.emplace(*db::StartLock::take(dir));
  }
  fs::path live() const { return dir / db::kDatabaseFileName; }
  // Files an attempt makes; none may outlive it.
  bool attempt_files_left() const {
    for (const auto& name : names()) {
      if (name.find(".migration-") != std::string::npos ||
          name.find(".pre-encryption-") != std::string::npos) {
        return true;
      }
    }
    return false;
  }
  // Sorted because directory_iterator promises no order. The lock file is left out, so a folder
  // holding nothing but the lock reads as empty.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().filename() != db::kStartLockFileName) {  // the test's own
        out.push_back(e.path().filename().string());
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  // Dereferences both the store's result and the optional inside it, so call it only once a key
  // has been stored. The entry holds bare hex digits; the x'...' wrapping is added here for
  // Key::parse.
  std::optional<db::cipher::Key> stored_key() {
    auto key = store.get(db::kDatabaseKeyEntry);
    return db::cipher::Key::parse("x'" + std::string((*key)->view()) + "'");
  }

  // Order matters: dir is built from profile.root(), so profile has to come first. Destruction
  // runs backwards, which drops the lock before the profile it lies in.
  testing::TempProfile profile;
  fs::path dir;
  std::optional<db::StartLock> held;
  platform::MemorySecretStore store;
};

TEST_F(EncryptionMigrationTest, NothingToDoWithoutAPlainFile) {
  ASSERT_TRUE(db::migrate_to_encrypted_database(store, dir, *held));
  EXPECT_TRUE(names().empty());
  EXPECT_EQ(store.entry_count(), 0u);  // no key made for nothing

  std::ofstream(live()) << "";
  ASSERT_TRUE(db::migrate_to_encrypted_database(store, dir, *held));
  // An empty file counts as nothing to migrate, just like a missing one: the call succeeds and the
  // file stays at zero bytes.
  EXPECT_EQ(fs::file_size(live()), 0u);
}

TEST_F(EncryptionMigrationTest, EncryptsAndKeepsEveryRow) {
  make_plaintext_fixture(live());
  ASSERT_TRUE(db::migrate_to_encrypted_database(store, dir, *held));

  EXPECT_EQ(db::database_file_state(live()), db::DatabaseFileState::encrypted);
  EXPECT_EQ(names(), std::vector<std::string>{"kelmaro.db"});
  // Opening with the key read back from the store shows that the entry and the file belong
  // together; a file encrypted under any other key would be lost.
  auto db = db::cipher::open(live(), stored_key());
  ASSERT_TRUE(db);
  EXPECT_EQ(count_rows(db->get(), "notes"), 250);
  EXPECT_EQ(count_rows(db->get(), "tags"), 3);
}

TEST_F(EncryptionMigrationTest, EveryFailingSwapStepKeepsTheDataReadable) {
  // The callback makes the named step fail by returning true. Only the two steps before the
  // encrypted copy is in place belong here; a failed delete_moved_aside still counts as success
  // and has its own test.
  for (db::SwapStep step : {db::SwapStep::move_live_aside, db::SwapStep::move_copy_in}) {
    make_plaintext_fixture(live());
    auto result = db::migrate_to_encrypted_database(store, dir, *held,
                                                    [step](db::SwapStep s) { return s == step; });
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, db::DbEncryptionError::Kind::file);
    EXPECT_TRUE(describe(result.error()).starts_with("Dateifehler: "));
    // The plaintext database is back in place, and nothing of the attempt is left.
    EXPECT_EQ(db::database_file_state(live()), db::DatabaseFileState::plaintext);
    EXPECT_FALSE(attempt_files_left());
    auto db = db::cipher::open(live(), std::nullopt);
    ASSERT_TRUE(db);
    EXPECT_EQ(count_rows(db->get(), "notes"), 250);
    db.value().reset();
    // The next round creates its tables anew, which would fail on a file that already has them.
    // The connection is closed first, so the file is not removed under it.
    fs::remove(live());
  }
}

TEST_F(EncryptionMigrationTest, PlaintextCopyLeftBehindIsSweptNextStart) {
  make_plaintext_fixture(live());
  ASSERT_TRUE(db::migrate_to_encrypted_database(
      store, dir, *held, [](db::SwapStep s) { return s == db::SwapStep::delete_moved_aside; }));
  ASSERT_EQ(names().size(), 2u);  // the encrypted database and the moved-aside plaintext

  // The live file is already encrypted, so this call has nothing to convert; it must still remove
  // the plaintext copy that the first run could not delete.
  ASSERT_TRUE(db::migrate_to_encrypted_database(store, dir, *held));
  EXPECT_EQ(names(), std::vector<std::string>{"kelmaro.db"});
}

TEST_F(EncryptionMigrationTest, UnavailableStoreLeavesThePlainFileAlone) {
  make_plaintext_fixture(live());
  store.set_available(false);
  auto result = db::migrate_to_encrypted_database(store, dir, *held);
  ASSERT_FALSE(result);
  // The reader gets a German reason, the log the store's own words.
  EXPECT_EQ(describe(result.error()),
            "Schlüsselspeicher-Fehler: " + std::string(platform::kCredentialUnreachableText));
  EXPECT_TRUE(log_text(result.error()).starts_with("key store: store unavailable"))
      << log_text(result.error());
  EXPECT_EQ(db::database_file_state(live()), db::DatabaseFileState::plaintext);
  EXPECT_FALSE(attempt_files_left());
}

TEST_F(EncryptionMigrationTest, NoNewKeyBesideAnEncryptedFile) {
  make_plaintext_fixture(live());
  ASSERT_TRUE(db::migrate_to_encrypted_database(store, dir, *held));
  ASSERT_TRUE(store.remove(db::kDatabaseKeyEntry));

  // The live path is passed so that the file's state can decide: beside an encrypted file a
  // missing entry is an error, since a fresh key could not open that file and would only hide the
  // loss.
  auto key = db::load_or_create_database_key(store, live());
  ASSERT_FALSE(key);
  EXPECT_EQ(key.error().kind, db::DbEncryptionError::Kind::key_store);
  EXPECT_EQ(store.entry_count(), 0u);
}

TEST(OpenDatabase, AnEncryptedFileLeftInWalModeIsNamedInTheStartUpError) {
  testing::TempProfile profile;
  platform::MemorySecretStore store;
  ASSERT_TRUE(store.set(db::kDatabaseKeyEntry, platform::SecretText(db::cipher::testing::kHexKey)));
  const fs::path file = profile.root() / db::kDatabaseFileName;
  {
    auto db = db::cipher::open(file, db::cipher::testing::raw_key());
    ASSERT_TRUE(db);
    db::cipher::testing::fill_notes(db->get(), 10, "Notiz");
  }
  // Another client's PRAGMA journal_mode = WAL: write and read version 2 in the header.
  db::cipher::testing::edit_page(file, 1, [](std::string& page) { page[18] = page[19] = 2; });
  // Taken after the header edit, so the comparison at the end also shows that the refused open did
  // not switch the journal mode back.
  const std::string before = db::cipher::testing::file_bytes(file);

  auto pool = db::open_database(store, profile.root(), *db::StartLock::take(profile.root()));
  ASSERT_FALSE(pool);
  EXPECT_EQ(log_text(pool.error()),
            "the encrypted database was left in WAL journal mode, which the program cannot open: "
            "switch it back with PRAGMA journal_mode = DELETE in the SQLCipher client that set "
            "it");
  EXPECT_EQ(db::cipher::testing::file_bytes(file), before);
}

// Reads as the store it is, but every write is refused.
class WriteRefusingStore : public platform::MemorySecretStore {
 protected:
  // Only the write hook is overridden; reads still go to the in-memory base. The failure therefore
  // comes when a fresh key is to be stored, not when the store is asked for one.
  platform::StoreResult<void> write_entry(std::string_view, const platform::SecretText&) override {
    return std::unexpected(platform::CredentialStoreError{
        platform::CredentialStoreError::Kind::no_access, "refused for the test"});
  }
};

// The new database is built while the key is stored; it is placed only under a stored key.
TEST(OpenDatabase, ANewProfileGetsItsDatabaseOnlyUnderAStoredKey) {
  testing::TempProfile made;
  platform::MemorySecretStore store;
  auto pool = db::open_database(store, made.root(), *db::StartLock::take(made.root()));
  ASSERT_TRUE(pool) << log_text(pool.error());
  auto stored = store.get(db::kDatabaseKeyEntry);
  ASSERT_TRUE(stored && *stored);
  const auto key = db::cipher::Key::parse(*db::database_key_literal((*stored)->view()));
  auto reopened = db::cipher::open(made.root() / db::kDatabaseFileName, key);
  ASSERT_TRUE(reopened);
  // integrity_check walks the whole database, so "ok" shows that more than the first page can be
  // read under the stored key.
  EXPECT_EQ(db::cipher::testing::query_text(reopened->get(), "PRAGMA integrity_check"), "ok");

  testing::TempProfile refused;
  WriteRefusingStore refusing;
  auto failed = db::open_database(refusing, refused.root(), *db::StartLock::take(refused.root()));
  ASSERT_FALSE(failed);
  EXPECT_TRUE(
      log_text(failed.error())
          .starts_with("could not obtain the database encryption key from the OS keychain: "))
      << log_text(failed.error());
  EXPECT_FALSE(fs::exists(refused.root() / db::kDatabaseFileName));
  EXPECT_FALSE(fs::exists(refused.root() / (std::string(db::kDatabaseFileName) + ".new")));
}

TEST(OpenDatabase, AFileTheStoredKeyDoesNotOpenIsRefusedAndLeftAlone) {
  testing::TempProfile profile;
  const fs::path file = profile.root() / db::kDatabaseFileName;
  {
    auto db = db::cipher::open(file, db::cipher::testing::raw_key());
    ASSERT_TRUE(db);
    db::cipher::testing::fill_notes(db->get(), 10, "Notiz");
  }
  const std::string before = db::cipher::testing::file_bytes(file);
  platform::MemorySecretStore store;
  // Right length and alphabet for a key, so it passes the format check and the failure comes from
  // reading the file with it.
  ASSERT_TRUE(store.set(db::kDatabaseKeyEntry, platform::SecretText(std::string(64, 'e'))));

  auto pool = db::open_database(store, profile.root(), *db::StartLock::take(profile.root()));
  ASSERT_FALSE(pool);
  EXPECT_EQ(pool.error().kind, db::OpenError::Kind::unreadable);
  EXPECT_NE(describe(pool.error()).find(file.string()), std::string::npos)
      << describe(pool.error());
  EXPECT_EQ(log_text(pool.error()), "the database " + file.string() +
                                        " cannot be read with the stored key: file is not a "
                                        "database");
  EXPECT_EQ(db::cipher::testing::file_bytes(file), before);
  // Neither the file nor the key entry may change on a mismatch: replacing either one would end
  // the chance of bringing the file and its proper key together again.
  EXPECT_EQ((*store.get(db::kDatabaseKeyEntry))->view(), std::string(64, 'e'));
  EXPECT_FALSE(fs::exists(profile.root() / (std::string(db::kDatabaseFileName) + ".new")));
}

// The engine makes files readable for everyone the umask lets; the database and its journal
// are the owner's alone.
TEST(OpenDatabase, TheDatabaseAndItsJournalAreTheOwnersAlone) {
  testing::TempProfile profile;
  platform::MemorySecretStore store;
  auto pool = db::open_database(store, profile.root(), *db::StartLock::take(profile.root()));
  ASSERT_TRUE(pool) << log_text(pool.error());
  const fs::path file = profile.root() / db::kDatabaseFileName;
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  auto connection = (*pool)->acquire();
  ASSERT_TRUE(connection);
  exec(connection->get(), "BEGIN IMMEDIATE");
  // The first write makes SQLite create the rollback journal, which lasts only while the
  // transaction is open. Its permissions must be read before the ROLLBACK, which also undoes the
  // added dots.
  exec(connection->get(), "UPDATE schema_migrations SET description = description || '.'");
  const fs::path journal = profile.root() / (std::string(db::kDatabaseFileName) + "-journal");
  ASSERT_TRUE(fs::exists(journal));
  EXPECT_EQ(fs::status(journal).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  exec(connection->get(), "ROLLBACK");
}

TEST(DatabaseKeyLiteral, AcceptsOnlyLowercaseHex) {
  EXPECT_TRUE(db::database_key_literal(std::string(64, 'a')));
  // One digit short, upper case, a letter past f, and a text that would close the quoted literal.
  // The last has 60 + 4 = 64 characters, so its length is right and only the character check can
  // refuse it.
  for (std::string bad : {std::string(63, 'a'), std::string(64, 'A'), std::string(64, 'g'),
                          std::string(60, 'a') + "'; x"}) {
    EXPECT_FALSE(db::database_key_literal(bad)) << bad;
  }
}

}  // namespace
}  // namespace mirevast::db
