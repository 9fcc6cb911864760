// Encrypted database files as they lie on disk: format, wrong keys, damaged pages, the pragma.

#include <gtest/gtest.h>

#include <fstream>

#include "db/cipher_fixture.hpp"

namespace mirevast::db::cipher {
namespace {

using namespace testing;

// Every note body starts with this text, so one find() over the raw file bytes tells whether note
// text reached the disk unencrypted.
const std::string kMarker = "Zahlungsreferenz-4711-vertraulich";

// Changes one bit in place. XOR with 0x40 gives a different value for any byte, so the damage is
// certain, and a second call at the same offset would undo it. `at` must lie inside the file: past
// the end the read fails and nothing is written.
void flip_byte(const std::filesystem::path& path, std::streamoff at) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekg(at);
  const char byte = static_cast<char>(file.get() ^ 0x40);
  // A file stream has one position for reading and writing, and get() has moved it on by one;
  // without this seek the next byte would be overwritten instead.
  file.seekp(at);
  file.put(byte);
}

TEST(CipherDatabase, AFileWrittenWithAKeyIsEncryptedInTheReferenceFormat) {
  ScratchDir dir;
  const auto path = dir / "kelmaro.db";
  {
    auto db = open_or_fail(path, raw_key());
    fill_notes(db.get(), 500, kMarker);
  }
  const std::string bytes = file_bytes(path);
  EXPECT_FALSE(starts_plain(bytes));
  EXPECT_EQ(bytes.size() % kPageSize, 0u);
  // Several pages are needed here, so that the search for the marker and the decoder run cover
  // more than the first page.
  EXPECT_GT(bytes.size(), 4 * kPageSize);
  EXPECT_EQ(bytes.find(kMarker), std::string::npos);
  EXPECT_EQ(run_decoder(path), 0);

  auto db = open_or_fail(path, raw_key());
  EXPECT_EQ(query_text(db.get(), "SELECT count(*) FROM notes"), "500");
  EXPECT_EQ(query_text(db.get(), "PRAGMA integrity_check"), "ok");
}

TEST(CipherDatabase, AKeyThatDoesNotFitFailsAndLeavesTheFileAsItWas) {
  ScratchDir dir;
  const auto path = dir / "kelmaro.db";
  {
    auto db = open_or_fail(path, raw_key());
    fill_notes(db.get(), 50, kMarker);
  }
  const std::string before = sha256_of(file_bytes(path));
  const std::string wrong_literal = "x'" + std::string(64, '7') + "'";
  // A well-formed raw key with the wrong digits, a passphrase, and no key at all: all three must
  // fail in open() itself, not at a later statement.
  for (const auto& key :
       {Key::parse(wrong_literal), Key::parse("passwort"), std::optional<Key>{}}) {
    const auto db = open(path, key);
    ASSERT_FALSE(db.has_value());
    EXPECT_EQ(db.error().code, SQLITE_NOTADB);
    // The error text must not repeat the key digits, since messages end up in logs and on screen.
    EXPECT_EQ(db.error().message.find(std::string(64, '7')), std::string::npos);
  }
  EXPECT_EQ(sha256_of(file_bytes(path)), before);
}

TEST(CipherDatabase, AChangedByteOnDiskIsAnErrorNeverData) {
  ScratchDir dir;
  const auto path = dir / "kelmaro.db";
  {
    auto db = open_or_fail(path, raw_key());
    fill_notes(db.get(), 500, kMarker);
  }
  // The size less one page is where the last page starts: in a file of 40 pages that is 39 *
  // kPageSize, and the flipped byte is the one at offset 100 within page 40.
  const auto last_page = static_cast<std::streamoff>(file_bytes(path).size() - kPageSize);
  flip_byte(path, last_page + 100);
  EXPECT_EQ(run_decoder(path), 1);
  {
    // Opening still works because page 1 is intact. The damage shows only once the query, which
    // has to read every body, comes to the last page.
    auto db = open_or_fail(path, raw_key());
    const std::string result = query_text(db.get(), "SELECT group_concat(body) FROM notes");
    EXPECT_EQ(result, "error: database disk image is malformed");
    EXPECT_EQ(sqlite3_errcode(db.get()), SQLITE_CORRUPT);
  }
  // With page 1 damaged the file no longer opens, and the code is SQLITE_NOTADB, as for a wrong
  // key, not the SQLITE_CORRUPT of a later page.
  flip_byte(path, 200);  // page 1
  const auto db = open(path, raw_key());
  ASSERT_FALSE(db.has_value());
  EXPECT_EQ(db.error().code, SQLITE_NOTADB);
}

// Page 1 is kept between statements; it must never stand in for what is on disk now.
TEST(CipherDatabase, AReaderSeesAnotherWritersCommitAndAChangedPageOne) {
  ScratchDir dir;
  const auto path = dir / "kelmaro.db";
  auto reader = open_or_fail(path, raw_key());
  fill_notes(reader.get(), 10, kMarker);
  // This read matters for more than its count: it gives the reader a page 1 to keep before the
  // other connection commits.
  EXPECT_EQ(query_text(reader.get(), "SELECT count(*) FROM notes"), "10");
  {
    auto writer = open_or_fail(path, raw_key());
    // The table exists already, so this only adds rows: 10 + 5 = 15 for the reader.
    fill_notes(writer.get(), 5, kMarker);
  }
  EXPECT_EQ(query_text(reader.get(), "SELECT count(*) FROM notes"), "15");
  flip_byte(path, 300);
  // An answer of 15 here would mean that the kept page 1 was used without looking at the file
  // again.
  EXPECT_EQ(query_text(reader.get(), "SELECT count(*) FROM notes"),
            "error: file is not a database");
}

// The pool keys its connections in SQL, as the reference implementation is keyed.
TEST(CipherDatabase, ThePragmaKeysAConnectionOpenedThroughTheVfs) {
  // sqlite3_open_v2 finds a VFS by its registered name, so this has to come before the direct
  // opens below.
  ASSERT_TRUE(register_vfs().has_value());
  ScratchDir dir;
  struct Case {
    std::string file;
    std::string pragma;
    std::optional<Key> key;
  } cases[] = {
      {"raw.db", "PRAGMA key = \"" + key_literal() + "\"", raw_key()},
      {"pass.db", "PRAGMA key = 'Mein Passwort'", Key::parse("Mein Passwort")},
  };
  for (const auto& c : cases) {
    const auto path = dir / c.file;
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, kDefaultOpenFlags, kVfsName), SQLITE_OK);
    Connection db(raw);
    EXPECT_EQ(query_text(db.get(), c.pragma), "ok");
    fill_notes(db.get(), 20, kMarker);
    db.reset();

    EXPECT_FALSE(starts_plain(file_bytes(path))) << c.file;
    // The decoder is handed the fixed hex key only, so the passphrase file is checked just by
    // opening it again.
    if (c.key->kind() == Key::Kind::raw) {
      EXPECT_EQ(run_decoder(path), 0);
    }
    auto reopened = open_or_fail(path, c.key);
    EXPECT_EQ(query_text(reopened.get(), "SELECT count(*) FROM notes"), "20") << c.file;
  }
}

TEST(CipherDatabase, AKeyWithASaltMakesAFileWithThatSaltAndOpensNoOther) {
  ScratchDir dir;
  const auto path = dir / "kelmaro.db";
  const std::string salt_hex = "f0e1d2c3b4a5968778695a4b3c2d1e0f";
  // The literal holds 64 hex digits of key followed by 32 of salt, which make the 16 salt bytes
  // expected at the start of the file.
  const auto salted = Key::parse("x'" + kHexKey + salt_hex + "'");
  {
    auto db = open_or_fail(path, salted);
    fill_notes(db.get(), 20, kMarker);
  }
  const std::string bytes = file_bytes(path);
  // The salt stands unencrypted at the front of the file, which is why a key without one can still
  // open it: the salt is read from there.
  EXPECT_EQ(bytes.substr(0, kSaltSize),
            std::string("\xf0\xe1\xd2\xc3\xb4\xa5\x96\x87\x78\x69\x5a\x4b\x3c\x2d\x1e\x0f"));
  EXPECT_EQ(run_decoder(path), 0);

  // The same key with the salt, through open() and through the pragma, and without the salt.
  EXPECT_EQ(query_text(open_or_fail(path, salted).get(), "SELECT count(*) FROM notes"), "20");
  EXPECT_EQ(query_text(open_or_fail(path, raw_key()).get(), "SELECT count(*) FROM notes"), "20");
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, kDefaultOpenFlags, kVfsName), SQLITE_OK);
  Connection pragma_keyed(raw);
  exec(pragma_keyed.get(), "PRAGMA key = \"x'" + kHexKey + salt_hex + "'\"");
  EXPECT_EQ(query_text(pragma_keyed.get(), "SELECT count(*) FROM notes"), "20");
  pragma_keyed.reset();

  // The key digits are right and only the salt differs from the one in the file. That must be an
  // error; the salt in the file must not silently win.
  const auto other_salt = open(path, Key::parse("x'" + kHexKey + std::string(32, '0') + "'"));
  ASSERT_FALSE(other_salt.has_value());
  EXPECT_EQ(other_salt.error().code, SQLITE_NOTADB);
  // Neither the three successful reads nor the refused open may have written to the file.
  EXPECT_EQ(file_bytes(path), bytes);
}

TEST(CipherDatabase, WithoutAKeyTheFileIsPlainSqlite) {
  ScratchDir dir;
  const auto path = dir / "plain.db";
  {
    auto db = open_or_fail(path, std::nullopt);
    fill_notes(db.get(), 10, kMarker);
  }
  EXPECT_TRUE(starts_plain(file_bytes(path)));
  sqlite3* raw = nullptr;
  // A null VFS name selects SQLite's default VFS, so the file is read here without naming the
  // cipher's.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  Connection stock(raw);
  EXPECT_EQ(query_text(stock.get(), "SELECT count(*) FROM notes"), "10");
}

TEST(CipherDatabase, WalIsRefusedForAnEncryptedDatabase) {
  ScratchDir dir;
  auto db = open_or_fail(dir / "kelmaro.db", raw_key());
  fill_notes(db.get(), 1, kMarker);
  EXPECT_EQ(query_text(db.get(), "PRAGMA journal_mode = WAL"),
            "error: WAL journal mode is not supported for encrypted databases");
  // The refusal must leave the connection in its former journal mode, not halfway into WAL.
  EXPECT_EQ(query_text(db.get(), "PRAGMA journal_mode"), "delete");
}

}  // namespace
}  // namespace mirevast::db::cipher
