// sqlcipher_export() and VACUUM INTO across the plain/encrypted line, in both directions.

#include <gtest/gtest.h>

#include <map>

#include "db/cipher_fixture.hpp"

namespace mirevast::db::cipher {
namespace {

using namespace testing;

// Invoices come before the customers they point to, so a copy with foreign keys enforced
// would fail; "loose" has rowids with a gap and no INTEGER PRIMARY KEY; docs is FTS5.
const char* const kSchema = R"sql(
  CREATE TABLE invoices(id INTEGER PRIMARY KEY, customer_id INTEGER NOT NULL
                        REFERENCES customers(id), total REAL, doubled AS (total * 2));
  CREATE TABLE customers(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL);
  CREATE TABLE tags(name TEXT PRIMARY KEY, weight INT) WITHOUT ROWID;
  CREATE TABLE loose(body TEXT);
  CREATE INDEX invoices_by_customer ON invoices(customer_id);
  CREATE VIEW big_invoices AS SELECT * FROM invoices WHERE total > 100;
  CREATE TRIGGER remember AFTER INSERT ON customers BEGIN
    INSERT INTO loose(body) VALUES ('neu: ' || new.name); END;
  CREATE VIRTUAL TABLE docs USING fts5(title, body);
  INSERT INTO customers(name) VALUES ('Bäckerei Korn'), ('Blumen Lind'), ('Weg');
  DELETE FROM customers WHERE name = 'Weg';
  INSERT INTO invoices(customer_id, total) VALUES (1, 80), (1, 250.5), (2, 120);
  INSERT INTO tags VALUES ('stamm', 3), ('neu', 1);
  DELETE FROM loose WHERE body LIKE '%Lind';
  INSERT INTO docs VALUES ('Mietvertrag Laden', 'Kaution drei Monatsmieten'),
                          ('Steuerbescheid', 'Vorauszahlung Umsatzsteuer');
  PRAGMA user_version = 7;
)sql";

Connection fixture_database(const std::filesystem::path& path, const std::optional<Key>& key) {
  auto db = open_or_fail(path, key);
  exec(db.get(), "PRAGMA foreign_keys = ON");
  exec(db.get(), kSchema);
  return db;
}

// Counts the rows of each table the schema lists, leaving out SQLite's own. The shadow tables
// behind the FTS5 table are listed like ordinary ones, so they are counted too. Counts stay text,
// so a table that can't be read shows up as an "error: …" value.
std::map<std::string, std::string> row_counts(sqlite3* db) {
  std::map<std::string, std::string> counts;
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE "
                     "'sqlite_%'",
                     -1, &statement, nullptr);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    counts[name] = query_text(db, "SELECT count(*) FROM \"" + name + "\"");
  }
  sqlite3_finalize(statement);
  return counts;
}

// What a copy must keep of the fixture, read the same way from source and copy.
std::map<std::string, std::string> fingerprint(sqlite3* db) {
  auto facts = row_counts(db);
  // Sorted by name, because a copy may create its objects in another order than the source did.
  facts["schema"] = query_text(db,
                               "SELECT group_concat(type || ':' || name) FROM "
                               "(SELECT type, name FROM sqlite_schema ORDER BY name)");
  // "1,3" for the fixture; a copy that numbered the rows afresh would give "1,2".
  facts["loose rowids"] = query_text(db, "SELECT group_concat(rowid) FROM loose");
  // 3 for the fixture, though the highest id left is 2. A copy that lost the sequence would hand
  // out the deleted customer's id again.
  facts["sequence"] = query_text(db, "SELECT seq FROM sqlite_sequence WHERE name = 'customers'");
  // MATCH goes through the full-text index, so it finds the row only if the index content was
  // copied along with the text.
  facts["search"] = query_text(db, "SELECT title FROM docs WHERE docs MATCH 'kaution'");
  // Two of the three invoices are above 100: 250.5 and 120.
  facts["view"] = query_text(db, "SELECT count(*) FROM big_invoices");
  facts["user_version"] = query_text(db, "PRAGMA user_version");
  facts["integrity"] = query_text(db, "PRAGMA integrity_check");
  return facts;
}

// Opens through SQLite's default VFS with no key. Without SQLITE_OPEN_CREATE a missing file is an
// error and not a new, empty database.
Connection open_stock(const std::filesystem::path& path) {
  sqlite3* raw = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  return Connection(raw);
}

// Attaches the target under its own key, copies into it and detaches it, so that callers can then
// read the finished file. `schema` goes into the SQL both as a string and as a bare name, so it
// must be a plain identifier. A failed ASSERT leaves only this helper; the calling test runs on.
void export_into(sqlite3* db, const std::filesystem::path& path, const std::string& schema,
                 const std::optional<Key>& key) {
  const auto attached = attach(db, path, schema, key);
  ASSERT_TRUE(attached.has_value()) << attached.error().message;
  // A successful export yields no text; a failure would come back as "error: …".
  EXPECT_EQ(query_text(db, "SELECT sqlcipher_export('" + schema + "')"), "");
  exec(db, "DETACH DATABASE " + schema);
}

TEST(CipherExport, APlainDatabaseExportsIntoAnEncryptedCopy) {
  ScratchDir dir;
  auto source = fixture_database(dir / "plain.db", std::nullopt);
  export_into(source.get(), dir / "encrypted.db", "migration_target", raw_key());

  const std::string bytes = file_bytes(dir / "encrypted.db");
  EXPECT_FALSE(starts_plain(bytes));
  EXPECT_EQ(bytes.find("Kaution"), std::string::npos);
  EXPECT_EQ(run_decoder(dir / "encrypted.db"), 0);
  auto copy = open_or_fail(dir / "encrypted.db", raw_key());
  const auto expected = fingerprint(source.get());
  // Pins one fact to a known value, since two fingerprints would also be equal if both held the
  // same error.
  EXPECT_EQ(expected.at("search"), "Mietvertrag Laden");
  // This also shows that the trigger did not fire during the copy: rows added to loose while
  // customers was filled would change its count and rowids.
  EXPECT_EQ(fingerprint(copy.get()), expected);
  // The trigger came along and works in the copy.
  exec(copy.get(), "INSERT INTO customers(name) VALUES ('Eis Nord')");
  // The highest rowid is the newest row: with 1 and 3 present, the trigger's insert gets 4.
  EXPECT_EQ(query_text(copy.get(), "SELECT body FROM loose ORDER BY rowid DESC LIMIT 1"),
            "neu: Eis Nord");
}

TEST(CipherExport, AnEncryptedDatabaseExportsIntoAPlainCopy) {
  ScratchDir dir;
  auto source = fixture_database(dir / "kelmaro.db", raw_key());
  export_into(source.get(), dir / "backup.db", "backup_plain_export", std::nullopt);

  EXPECT_TRUE(starts_plain(file_bytes(dir / "backup.db")));
  auto copy = open_stock(dir / "backup.db");
  EXPECT_EQ(fingerprint(copy.get()), fingerprint(source.get()));
  EXPECT_EQ(query_text(copy.get(), "PRAGMA foreign_key_check"), "");
  EXPECT_EQ(query_text(source.get(), "PRAGMA foreign_keys"), "1") << "restored after the copy";
}

TEST(CipherExport, ExportNamesAnAttachedDatabase) {
  ScratchDir dir;
  auto db = open_or_fail(dir / "kelmaro.db", raw_key());
  EXPECT_EQ(query_text(db.get(), "SELECT sqlcipher_export('nirgends')"),
            "error: unknown database nirgends");
  // Only an attached database can be the target; main is what gets copied and is refused like an
  // unknown name.
  EXPECT_EQ(query_text(db.get(), "SELECT sqlcipher_export('main')"),
            "error: unknown database main");
}

TEST(CipherVacuumInto, TheSqlFormCopiesUnderTheMainKey) {
  ScratchDir dir;
  auto source = fixture_database(dir / "kelmaro.db", raw_key());
  // The statement names no key, so the copy has to take over the one main is open with. VACUUM
  // INTO refuses a target that already has content, hence a file name not used before.
  exec(source.get(), "VACUUM INTO '" + (dir / "snapshot.db").string() + "'");

  EXPECT_FALSE(starts_plain(file_bytes(dir / "snapshot.db")));
  EXPECT_EQ(run_decoder(dir / "snapshot.db"), 0);
  auto copy = open_or_fail(dir / "snapshot.db", raw_key());
  EXPECT_EQ(fingerprint(copy.get()), fingerprint(source.get()));
}

TEST(CipherVacuumInto, AChosenKeyOrNoneDecidesTheCopy) {
  ScratchDir dir;
  auto encrypted = fixture_database(dir / "kelmaro.db", raw_key());
  ASSERT_TRUE(vacuum_into(encrypted.get(), dir / "plain-copy.db", std::nullopt).has_value());
  EXPECT_TRUE(starts_plain(file_bytes(dir / "plain-copy.db")));
  // The unnamed connection lives until the end of the whole statement, so its handle stays valid
  // while fingerprint() reads from it.
  EXPECT_EQ(fingerprint(open_stock(dir / "plain-copy.db").get()), fingerprint(encrypted.get()));

  // The plain copy now serves as the source, so the data goes from encrypted to plain and back,
  // and each step is compared with the one before.
  auto plain = open_or_fail(dir / "plain-copy.db", std::nullopt);
  ASSERT_TRUE(vacuum_into(plain.get(), dir / "encrypted-copy.db", raw_key()).has_value());
  EXPECT_EQ(run_decoder(dir / "encrypted-copy.db"), 0);
  EXPECT_EQ(fingerprint(open_or_fail(dir / "encrypted-copy.db", raw_key()).get()),
            fingerprint(plain.get()));
}

}  // namespace
}  // namespace mirevast::db::cipher
