// The rollback journal and temporary files of an encrypted database hold no plaintext, and a
// rollback reads the encrypted journal back.

#include <gtest/gtest.h>

#include <filesystem>

#include "db/cipher_fixture.hpp"

namespace mirevast::db::cipher {
namespace {

using namespace testing;

const std::string kMarker = "Kontonummer-DE89-geheim";

TEST(CipherJournal, TheJournalHoldsOnlyEncryptedPagesAndRollsBack) {
  ScratchDir dir;
  const auto path = dir / "kelmaro.db";
  auto db = open_or_fail(path, raw_key());
  fill_notes(db.get(), 3000, kMarker);
  // A small cache spills changed pages into the file, so the rollback must replay the journal.
  exec(db.get(), "PRAGMA cache_size = 8");
  exec(db.get(), "BEGIN");
  exec(db.get(), "UPDATE notes SET body = 'überschrieben'");

  const std::string journal = file_bytes(dir / "kelmaro.db-journal");
  EXPECT_GT(journal.size(), 20 * kPageSize);
  EXPECT_EQ(journal.find(kMarker), std::string::npos);
  EXPECT_EQ(journal.find("SQLite format 3"), std::string::npos);
  EXPECT_EQ(file_bytes(path).find("überschrieben"), std::string::npos);

  exec(db.get(), "ROLLBACK");
  EXPECT_EQ(query_text(db.get(), "SELECT count(*) FROM notes WHERE body LIKE 'Kontonummer%'"),
            "3000");
  EXPECT_EQ(query_text(db.get(), "PRAGMA integrity_check"), "ok");
}

// Temporary files are unlinked as soon as they are open; /proc still shows their bytes.
std::string open_temp_file_bytes() {
  std::string bytes;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const auto target = std::filesystem::read_symlink(entry.path(), error).string();
    if (!error && target.find("etilqs_") != std::string::npos)
      bytes += file_bytes(entry.path());
  }
  return bytes;
}

TEST(CipherJournal, TemporaryFilesAreEncryptedToo) {
  ScratchDir dir;
  auto db = open_or_fail(dir / "kelmaro.db", raw_key());
  fill_notes(db.get(), 3000, kMarker);
  // Against open()'s default, push the temporary database onto disk.
  exec(db.get(), "PRAGMA temp_store = FILE");
  exec(db.get(), "PRAGMA temp.cache_size = 8");
  exec(db.get(), "CREATE TEMP TABLE copy AS SELECT * FROM notes");

  const std::string temp = open_temp_file_bytes();
  EXPECT_GT(temp.size(), 20 * kPageSize);
  EXPECT_EQ(temp.find(kMarker), std::string::npos);
  EXPECT_EQ(query_text(db.get(), "SELECT count(*) FROM copy WHERE body LIKE 'Kontonummer%'"),
            "3000");
}

}  // namespace
}  // namespace mirevast::db::cipher
