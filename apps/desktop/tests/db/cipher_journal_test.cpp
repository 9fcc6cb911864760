// The rollback journal and temporary files of an encrypted database hold no plaintext, a
// rollback reads the encrypted journal back, and a hot journal rolls back whether its checksums
// were taken over the encrypted pages (the reference form) or over the plain ones; before the
// rollback, a journal is told to be the database's own by its images alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "db/cipher/hot_journal.hpp"
#include "db/cipher_fixture.hpp"

namespace mirevast::db::cipher {
namespace {

using namespace testing;

const std::string kJournalMarker = "Kontonummer-DE89-geheim";

TEST(CipherJournal, TheJournalHoldsOnlyEncryptedPagesAndRollsBack) {
  ScratchDir dir;
  const auto path = dir / "kelmaro.db";
  auto db = open_or_fail(path, raw_key());
  fill_notes(db.get(), 3000, kJournalMarker);
  // A small cache spills changed pages into the file, so the rollback must replay the journal.
  exec(db.get(), "PRAGMA cache_size = 8");
  exec(db.get(), "BEGIN");
  exec(db.get(), "UPDATE notes SET body = 'überschrieben'");

  const std::string journal = file_bytes(dir / "kelmaro.db-journal");
  EXPECT_GT(journal.size(), 20 * kPageSize);
  EXPECT_EQ(journal.find(kJournalMarker), std::string::npos);
  EXPECT_EQ(journal.find("SQLite format 3"), std::string::npos);
  EXPECT_EQ(file_bytes(path).find("überschrieben"), std::string::npos);
  // Images that authenticate and checksums over their encrypted bytes, checked from outside.
  write_file(dir / "journal-copy", journal);
  EXPECT_EQ(run_decoder(path, dir / "journal-copy"), 0);

  exec(db.get(), "ROLLBACK");
  EXPECT_EQ(query_text(db.get(), "SELECT count(*) FROM notes WHERE body LIKE 'Kontonummer%'"),
            "3000");
  EXPECT_EQ(query_text(db.get(), "PRAGMA integrity_check"), "ok");
}

void append_field(std::string& out, std::uint32_t value) {
  for (const int shift : {24, 16, 8, 0})
    out += static_cast<char>(value >> shift);
}

std::uint32_t sampled_sum(const std::string& image) {
  std::uint32_t sum = 0;
  for (int at = static_cast<int>(kPageSize) - 200; at > 0; at -= 200)
    sum += static_cast<unsigned char>(image[at]);
  return sum;
}

enum class ChecksumOver { encrypted_image, plain_image };

constexpr std::uint32_t kNonce = 0x9e3779b9;

// The hot journal a writer leaves when it crashes after writing the database: one synced header
// (512-byte sectors) and a record for every page of `original`, its image encrypted anew; then
// `tail`, counted as one more record when it is given.
std::string hot_journal(const std::string& original, ChecksumOver form,
                        const std::string& tail = {}) {
  constexpr std::size_t kSector = 512;
  auto codec = codec_of(original);
  const auto pages = static_cast<std::uint32_t>(original.size() / kPageSize);
  const std::uint32_t records = pages + (tail.empty() ? 0 : 1);
  std::string journal = std::string("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
  for (const std::uint32_t field :
       {records, kNonce, pages, std::uint32_t{kSector}, static_cast<std::uint32_t>(kPageSize)}) {
    append_field(journal, field);
  }
  journal.resize(kSector, '\0');
  for (std::uint32_t pgno = 1; pgno <= pages; ++pgno) {
    const std::string plain = plain_page(*codec, original, pgno);
    const std::string image = encrypted_page(*codec, plain, pgno);
    append_field(journal, pgno);
    journal += image;
    append_field(journal,
                 kNonce + sampled_sum(form == ChecksumOver::encrypted_image ? image : plain));
  }
  return journal + tail;
}

TEST(CipherJournal, AHotJournalRollsBackInEitherChecksumForm) {
  for (const auto form : {ChecksumOver::encrypted_image, ChecksumOver::plain_image}) {
    SCOPED_TRACE(form == ChecksumOver::encrypted_image ? "over the encrypted image"
                                                       : "over the plain image");
    ScratchDir dir;
    const auto path = dir / "kelmaro.db";
    {
      auto db = open_or_fail(path, raw_key());
      fill_notes(db.get(), 300, kJournalMarker);
    }
    const std::string original = file_bytes(path);
    {
      // What the crashed transaction had written: every row changed, the file grown.
      auto db = open_or_fail(path, raw_key());
      exec(db.get(), "UPDATE notes SET body = 'überschrieben ' || id");
      fill_notes(db.get(), 600, "neu");
    }
    ASSERT_GT(file_bytes(path).size(), original.size());
    write_file(dir / "kelmaro.db-journal", hot_journal(original, form));

    auto db = open_or_fail(path, raw_key());
    EXPECT_EQ(query_text(db.get(), "SELECT count(*) FROM notes WHERE body LIKE 'Kontonummer%'"),
              "300");
    EXPECT_EQ(query_text(db.get(), "SELECT count(*) FROM notes"), "300");
    EXPECT_EQ(query_text(db.get(), "PRAGMA integrity_check"), "ok");
    db.reset();
    EXPECT_EQ(file_bytes(path).size(), original.size());
    EXPECT_FALSE(std::filesystem::exists(dir / "kelmaro.db-journal"));
    EXPECT_EQ(run_decoder(path), 0);
  }
}

std::string record_bytes(std::uint32_t pgno, const std::string& image, std::uint32_t checksum) {
  std::string bytes;
  append_field(bytes, pgno);
  bytes += image;
  append_field(bytes, checksum);
  return bytes;
}

// Page 2 of the file as a record written whole and damaged since: its checksum fits the image
// as it was written, and a byte the checksum does not sample changed after.
std::string damaged_record(const std::string& original) {
  auto codec = codec_of(original);
  std::string damaged = encrypted_page(*codec, plain_page(*codec, original, 2), 2);
  const std::uint32_t checksum = kNonce + sampled_sum(damaged);
  damaged[1] ^= 0x01;
  return record_bytes(2, damaged, checksum);
}

// The last record a journal counts, as a power loss may leave it when the count reached the disk
// before the record did (the database not yet written): SQLite ends the rollback at a record
// that fails its checksum. One whose checksum fits but whose image does not authenticate was
// written whole and damaged since, and the rollback must not go on as if the journal ended.
TEST(CipherJournal, ARecordCutShortEndsTheRollbackButADamagedOneStopsIt) {
  ScratchDir dir;
  const auto path = dir / "kelmaro.db";
  {
    auto db = open_or_fail(path, raw_key());
    fill_notes(db.get(), 300, kJournalMarker);
  }
  const std::string original = file_bytes(path);
  const struct {
    const char* what;
    std::string tail;
    bool opens;
  } cases[] = {
      {"nothing of it on disk", std::string(kPageSize + 8, '\0'), true},
      {"its page number but not its image", record_bytes(2, std::string(kPageSize, '\0'), 0), true},
      {"bytes of another record", record_bytes(3, std::string(kPageSize, 'x'), kNonce), true},
      {"damaged after it was written", damaged_record(original), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(path, original);
    write_file(dir / "kelmaro.db-journal",
               hot_journal(original, ChecksumOver::encrypted_image, c.tail));
    auto db = open(path, raw_key());
    ASSERT_EQ(db.has_value(), c.opens) << (db ? "" : db.error().message);
    EXPECT_EQ(std::filesystem::exists(dir / "kelmaro.db-journal"), !c.opens);
    if (db) {
      EXPECT_EQ(query_text(db->get(), "SELECT count(*) FROM notes"), "300");
      EXPECT_EQ(query_text(db->get(), "PRAGMA integrity_check"), "ok");
    }
  }
}

// A hot journal is the database's own where its images authenticate under the database's key
// and salt, walked as the rollback walks them; anything else beside it is no journal of its,
// and whether the key is the database's at all its first page tells.
TEST(CipherJournal, AHotJournalIsTheDatabasesOwnOnlyWhereItsImagesReadUnderItsKeyAndSalt) {
  ScratchDir dir;
  const auto path = dir / "kelmaro.db";
  const auto other_path = dir / "anderes.db";
  for (const auto& made : {path, other_path}) {
    auto db = open_or_fail(made, raw_key());
    fill_notes(db.get(), 300, kJournalMarker);
  }
  const std::string original = file_bytes(path);
  std::string small_pages = hot_journal(original, ChecksumOver::encrypted_image);
  small_pages.replace(24, 4, std::string("\0\0\x04\0", 4));
  const Key other_key = *Key::parse("x'" + std::string(64, '7') + "'");

  const struct {
    const char* what;
    std::string journal;
    Key key;
    JournalOrigin origin;
    bool database_reads;
  } cases[] = {
      {"its own, summed over the encrypted images",
       hot_journal(original, ChecksumOver::encrypted_image), raw_key(), JournalOrigin::ours, false},
      {"its own, summed over the plain images", hot_journal(original, ChecksumOver::plain_image),
       raw_key(), JournalOrigin::ours, false},
      {"its own, its last record cut short",
       hot_journal(original, ChecksumOver::encrypted_image, std::string(kPageSize + 8, '\0')),
       raw_key(), JournalOrigin::ours, false},
      {"its own, an image damaged since it was written",
       hot_journal(original, ChecksumOver::encrypted_image, damaged_record(original)), raw_key(),
       JournalOrigin::damaged, false},
      {"another database's under the same key",
       hot_journal(file_bytes(other_path), ChecksumOver::encrypted_image), raw_key(),
       JournalOrigin::not_ours, true},
      {"its own under a key that is not the database's",
       hot_journal(original, ChecksumOver::encrypted_image), other_key, JournalOrigin::not_ours,
       false},
      {"a header without a record", hot_journal(original, ChecksumOver::plain_image).substr(0, 512),
       raw_key(), JournalOrigin::not_ours, true},
      {"one of pages of 1024 bytes", small_pages, raw_key(), JournalOrigin::other_page_size, true},
      {"no journal at all", std::string(8192, 'x'), raw_key(), JournalOrigin::not_a_journal, true},
      {"a journal emptied", "", raw_key(), JournalOrigin::none, false},
      {"a journal whose first byte is zero", std::string(8192, '\0'), raw_key(),
       JournalOrigin::none, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(dir / "kelmaro.db-journal", c.journal);
    const auto found = find_journal_origin(path, c.key);
    ASSERT_TRUE(found) << found.error().message();
    EXPECT_EQ(found->origin, c.origin);
    EXPECT_EQ(found->database_reads, c.database_reads);
    EXPECT_EQ(file_bytes(path), original);
  }
  write_file(dir / "kelmaro.db-journal", small_pages);
  EXPECT_EQ(find_journal_origin(path, raw_key())->page_size, 1024u);

  // The journal of a writer that is in the middle of its change is none left behind.
  std::filesystem::remove(dir / "kelmaro.db-journal");
  auto writer = open_or_fail(path, raw_key());
  exec(writer.get(), "PRAGMA cache_size = 8; BEGIN; UPDATE notes SET body = 'neu'");
  ASSERT_GT(file_bytes(dir / "kelmaro.db-journal").size(), kPageSize);
  EXPECT_EQ(find_journal_origin(path, other_key)->origin, JournalOrigin::none);
  exec(writer.get(), "ROLLBACK");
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
  fill_notes(db.get(), 3000, kJournalMarker);
  // Against open()'s default, push the temporary database onto disk.
  exec(db.get(), "PRAGMA temp_store = FILE");
  exec(db.get(), "PRAGMA temp.cache_size = 8");
  exec(db.get(), "CREATE TEMP TABLE copy AS SELECT * FROM notes");

  const std::string temp = open_temp_file_bytes();
  EXPECT_GT(temp.size(), 20 * kPageSize);
  EXPECT_EQ(temp.find(kJournalMarker), std::string::npos);
  EXPECT_EQ(query_text(db.get(), "SELECT count(*) FROM copy WHERE body LIKE 'Kontonummer%'"),
            "3000");
}

}  // namespace
}  // namespace mirevast::db::cipher
