// The import writer over a live database and a real originals folder: bytes held once per
// account, versions under a name, the take-over of an unfinished import, and a failed write
// withdrawing its row.

#include "domains/documents/import_writer.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <thread>
#include <vector>

#include "base/sha256.hpp"
#include "documents_fixture.hpp"
#include "domains/documents/arrival_facts.hpp"

namespace mirevast::documents {
namespace {

namespace fs = std::filesystem;

// The order of a directory listing is not specified. The tests therefore compare lists of one name
// or only the number of names; a comparison of several names would need sorting first.
std::vector<std::string> folder_names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

using ImportWriterTest = DocumentsTest;

TEST_F(ImportWriterTest, TheSameBytesTwiceAreHeldOnceWithTwoArrivals) {
  const StoredOriginal first = store("Umsatz 2024\n", "Bericht.txt");
  const StoredOriginal again = store("Umsatz 2024\n", "Kopie.txt");
  EXPECT_FALSE(first.already_held);
  EXPECT_TRUE(again.already_held);
  EXPECT_EQ(again.id, first.id);
  EXPECT_TRUE(std::regex_match(first.id, std::regex("[0-9a-f]{32}"))) << first.id;

  const std::vector<std::string> files = folder_names(originals());
  // Exactly one entry also shows that the writer left no fragment behind.
  ASSERT_EQ(files, std::vector<std::string>{first.id});
  // Ties the file on disk to the row, and the next check ties the row to the bytes handed in, so
  // all three must agree.
  EXPECT_EQ(base::sha256_hex(testing::file_bytes(originals() / first.id)),
            column("content_hash", first.id));
  EXPECT_EQ(column("content_hash", first.id), base::sha256_hex("Umsatz 2024\n"));
  EXPECT_EQ(column("stored_path", first.id), "sources/" + first.id);
  EXPECT_EQ(column("state", first.id), "stored");
  // The column helper shows SQL NULL as the text "NULL". The mark of the writer is cleared once
  // the import is finished.
  EXPECT_EQ(column("import_writer", first.id), "NULL");
  // The row keeps the name of the first arrival; the later name is recorded only among the
  // origins.
  EXPECT_EQ(column("original_filename", first.id), "Bericht.txt");
  EXPECT_EQ(live.text("SELECT group_concat(arrived_as, ',') FROM (SELECT arrived_as FROM "
                      "source_origins ORDER BY id)"),
            "Bericht.txt,Kopie.txt");
}

TEST_F(ImportWriterTest, AKeptOriginalComesWithItsRecordStillToBeRead) {
  const DocumentArrival arrival{.scope = "local",
                                .file = arrived("Datum;Betrag\n01.02.2024;12,50\n"),
                                .origin = kBankingOrigin,
                                .file_name = "konto.csv",
                                .declared_media_type = "text/csv"};
  auto kept = keep_original(live.pool(), live.data_dir(), arrival);
  ASSERT_TRUE(kept) << describe(kept.error());
  EXPECT_FALSE(kept->already_held);
  // Keeping an original does not read its text, so the record comes back as still to be read.
  EXPECT_TRUE(kept->unread());
  EXPECT_EQ(kept->source.stored_path, "sources/" + kept->source.id);
  EXPECT_EQ(kept->source.original_filename, "konto.csv");
  EXPECT_TRUE(original_exists(kept->source.id));

  // The same arrival is used a second time, which works only because the import leaves the arrived
  // file in its place.
  auto again = keep_original(live.pool(), live.data_dir(), arrival);
  ASSERT_TRUE(again) << describe(again.error());
  EXPECT_TRUE(again->already_held);
  EXPECT_EQ(again->source.id, kept->source.id);
  EXPECT_EQ(folder_names(originals()), std::vector<std::string>{kept->source.id});
}

TEST_F(ImportWriterTest, OtherBytesUnderAKnownNameBecomeItsNextVersion) {
  const StoredOriginal first = store("Fassung eins", "Bericht.txt");
  const StoredOriginal second = store("Fassung zwei", "Bericht.txt");
  const StoredOriginal third = store("Fassung drei", "Bericht.txt");
  EXPECT_FALSE(second.already_held);
  EXPECT_EQ(column("version", second.id), "2");
  // Each version points to the one directly before it and not to the first of the chain.
  EXPECT_EQ(column("supersedes_id", second.id), first.id);
  EXPECT_EQ(column("version", third.id), "3");
  EXPECT_EQ(column("supersedes_id", third.id), second.id);
  EXPECT_EQ(column("document_key", third.id), "Bericht.txt");
  EXPECT_EQ(folder_names(originals()).size(), 3U);

  // Without a name or key each upload starts a chain of its own, keyed by its id.
  const StoredOriginal nameless = store("ohne Namen", std::nullopt);
  EXPECT_EQ(column("document_key", nameless.id), nameless.id);
  EXPECT_EQ(column("version", nameless.id), "1");
}

TEST_F(ImportWriterTest, AnImportLeftReceivedIsCompletedByTheSameBytes) {
  const std::string bytes = "abgebrochen";
  // The seeded row is in state "damaged", carries an old writer mark and an error, and has no file
  // on disk. The new import finds it by account and hash; the size 11 is the length of
  // "abgebrochen".
  live.exec(
      "INSERT INTO sources (id, account_scope, original_filename, media_type, byte_size, "
      "content_hash, stored_path, state, import_writer, import_error) VALUES "
      "('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa', 'local', 'alt.txt', 'text/plain', 11, '" +
      base::sha256_hex(bytes) +
      "', 'sources/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa', 'damaged', 'old', " + "'kaputt')");
  const StoredOriginal taken = store(bytes, "neu.txt");
  // "Already held" refers to the row: the bytes themselves had to be written by this call.
  EXPECT_TRUE(taken.already_held);
  EXPECT_EQ(taken.id, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
  EXPECT_EQ(column("state", taken.id), "stored");
  EXPECT_EQ(column("import_error", taken.id), "NULL");
  EXPECT_EQ(column("import_writer", taken.id), "NULL");
  // The take-over keeps the old name, while "neu.txt" is recorded as the single origin.
  EXPECT_EQ(column("original_filename", taken.id), "alt.txt");
  EXPECT_EQ(testing::file_bytes(originals() / taken.id), bytes);
  EXPECT_EQ(
      live.integer("SELECT count(*) FROM source_origins WHERE source_id = '" + taken.id + "'"), 1);
}

TEST_F(ImportWriterTest, AFailedWriteWithdrawsItsRowButNotATakenOverOne) {
  // A file where the originals folder belongs: nothing can be written below it.
  testing::write_bytes(originals(), "kein Ordner");
  DocumentArrival arrival{.scope = "local",
                          .file = arrived("neue Bytes"),
                          .origin = kUploadOrigin,
                          .file_name = "a.txt"};
  // The row is claimed before the bytes are written, so a failed write has to take back both the
  // row and its recorded arrival. Otherwise the account would list a document without a file.
  auto failed = store_document_original(live.pool(), live.data_dir(), arrival);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind, SourceError::Kind::storage);
  EXPECT_TRUE(describe(failed.error()).starts_with("Die Datei konnte nicht gespeichert werden: "))
      << describe(failed.error());
  EXPECT_EQ(live.integer("SELECT count(*) FROM sources"), 0);
  EXPECT_EQ(live.integer("SELECT count(*) FROM source_origins"), 0);

  // A damaged row whose take-over fails stays damaged: only received rows are withdrawn.
  live.exec(
      "INSERT INTO sources (id, account_scope, media_type, byte_size, content_hash, stored_path, "
      "state) VALUES ('bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb', 'local', 'text/plain', 10, '" +
      base::sha256_hex("neue Bytes") + "', 'sources/bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb', 'damaged')");
  // The same arrival again: its hash now matches the seeded row, so the writer takes that row over
  // and adds no new one before the write fails.
  ASSERT_FALSE(store_document_original(live.pool(), live.data_dir(), arrival));
  EXPECT_EQ(column("state", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"), "damaged");
}

TEST_F(ImportWriterTest, AccountsHoldTheSameBytesApart) {
  const StoredOriginal mine = store("geteilt", "a.txt");
  const StoredOriginal theirs = store("geteilt", "a.txt", "cloud:7");
  EXPECT_FALSE(theirs.already_held);
  EXPECT_NE(theirs.id, mine.id);
  // Versions are counted per account as well, so the same file name starts at 1 here.
  EXPECT_EQ(column("version", theirs.id), "1");
}

TEST_F(ImportWriterTest, ConcurrentImportsUnderOneNameClaimDistinctVersions) {
  constexpr int kWriters = 6;
  std::vector<std::thread> writers;
  // Sized before the threads start: each thread writes only its own slot and the vector never
  // grows, so no lock is needed.
  std::vector<std::optional<StoredOriginal>> results(kWriters);
  for (int i = 0; i < kWriters; ++i) {
    // The index is captured by value because the loop changes it while the threads run; everything
    // else is shared by reference.
    writers.emplace_back([&, i] {
      // Each writer gets a file of its own with different bytes. With equal bytes they would share
      // one row and would not compete for versions.
      const std::filesystem::path file =
          live.data_dir().parent_path() / ("gemeinsam-" + std::to_string(i));
      testing::write_bytes(file, "Fassung " + std::to_string(i));
      DocumentArrival arrival{
          .scope = "local", .file = file, .origin = kUploadOrigin, .file_name = "gemeinsam.txt"};
      auto stored = store_document_original(live.pool(), live.data_dir(), arrival);
      // A failure leaves the slot empty and is checked on the main thread after the join.
      if (stored) {
        results[static_cast<std::size_t>(i)] = *stored;
      }
    });
  }
  for (std::thread& writer : writers) {
    writer.join();
  }
  for (const auto& result : results) {
    EXPECT_TRUE(result.has_value());
  }
  EXPECT_EQ(live.text("SELECT group_concat(version, ',') FROM (SELECT version FROM sources "
                      "ORDER BY version)"),
            "1,2,3,4,5,6");
  // Each version names the one before it, so exactly one is current.
  EXPECT_EQ(live.integer("SELECT count(*) FROM sources s WHERE s.version > 1 AND "
                         "s.supersedes_id = (SELECT id FROM sources p WHERE p.version = "
                         "s.version - 1)"),
            5);
  EXPECT_EQ(live.integer("SELECT count(*) FROM sources WHERE state = 'stored'"), kWriters);
}

// Read in pieces of a mebibyte: a character cut by a piece's end is still text, and a zero
// byte far past the signature still makes the file binary.
TEST_F(ImportWriterTest, TheFileDecidesItsTypeAndADeclaredTextTypeIsKeptForText) {
  struct Case {
    std::string bytes;
    std::optional<std::string_view> declared;
    std::string_view expected;
  };
  // The "ä" is two bytes in UTF-8. After 1,048,575 letters its first byte is the last of the first
  // mebibyte and its second byte opens the next piece.
  const std::string across = std::string((1 << 20) - 1, 'a') + "ä" + "b";
  // A complete signature beats the declared type, and one that is a byte short counts as text.
  // Text keeps a declared type only if that begins with lower-case "text/"; otherwise it becomes
  // "text/plain". A zero byte or broken UTF-8 makes the file binary. The explicit length 3 keeps
  // the "b" behind the zero. Cutting two bytes off `across` removes the "b" and half of the "ä",
  // so the file ends inside a character.
  const std::vector<Case> cases = {
      {"%PDF-", "text/plain", "application/pdf"},
      {"%PDF", std::nullopt, "text/plain"},
      {"\x89PNG\r\n\x1a\nrest", std::nullopt, "image/png"},
      {"\xff\xd8\xff\xe0", std::nullopt, "image/jpeg"},
      {"PK\x03\x04xl/", "text/csv", "application/zip"},
      {"GIF89a", std::nullopt, "image/gif"},
      {"GIF89", std::nullopt, "text/plain"},
      {std::string("a\0b", 3), "text/plain", "application/octet-stream"},
      {"\xc3\x28", "text/plain", "application/octet-stream"},
      {"a;b\n1;2\n", "text/csv", "text/csv"},
      {"a;b\n1;2\n", "application/octet-stream", "text/plain"},
      {"Gruß", "text/", "text/"},
      {"Gruß", "Text/plain", "text/plain"},
      {"", std::nullopt, "text/plain"},
      {across, std::nullopt, "text/plain"},
      {across.substr(0, across.size() - 2), std::nullopt, "application/octet-stream"},
      {across + std::string(1, '\0'), "text/plain", "application/octet-stream"},
  };
  for (const Case& c : cases) {
    const auto facts = read_arrival_facts(arrived(c.bytes), c.declared);
    // Only the first 20 bytes go into the message, since some cases are over a mebibyte long.
    ASSERT_TRUE(facts) << c.bytes.substr(0, 20);
    EXPECT_EQ(facts->media_type, c.expected) << c.bytes.substr(0, 20);
    EXPECT_EQ(facts->size, static_cast<std::int64_t>(c.bytes.size()));
    EXPECT_EQ(facts->hash, base::sha256_hex(c.bytes));
  }
}

}  // namespace
}  // namespace mirevast::documents
