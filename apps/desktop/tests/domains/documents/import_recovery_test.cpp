// The start-up recovery over seeded received rows and files in the originals folder: each row
// is settled by what lies on disk, and files no row claims are swept.

#include "domains/documents/import_recovery.hpp"

#include <gtest/gtest.h>

#include "base/sha256.hpp"
#include "documents_fixture.hpp"

namespace mirevast::documents {
namespace {

namespace fs = std::filesystem;

class ImportRecoveryTest : public DocumentsTest {
 protected:
  // A received row of the local account whose announced bytes are `bytes`.
  void received(const std::string& id, const std::string& bytes,
                const std::string& stored_path = "") {
    // Only the row is written; the file is left to put(), so a test can let the bytes on disk
    // differ from the announced size and hash or be missing. Without a path the row points to
    // "sources/" and its id.
    live.exec(
        "INSERT INTO sources (id, account_scope, media_type, byte_size, content_hash, "
        "stored_path, state, import_writer) VALUES ('" +
        id + "', 'local', 'text/plain', " + std::to_string(bytes.size()) + ", '" +
        base::sha256_hex(bytes) + "', '" + (stored_path.empty() ? "sources/" + id : stored_path) +
        "', 'received', 'token')");
  }
  void put(const std::string& name, const std::string& bytes) {
    // The originals folder comes into being with the first file, so a test that neither puts nor
    // stores anything runs the recovery without it.
    fs::create_directories(originals());
    testing::write_bytes(originals() / name, bytes);
  }
  // A failed recovery is reported as a test failure and gives an empty report, so the checks that
  // follow still run.
  ImportRecoveryReport recover() {
    auto report = recover_unfinished_imports(live.pool(), live.data_dir());
    EXPECT_TRUE(report) << (report ? "" : describe(report.error()));
    return report.value_or(ImportRecoveryReport{});
  }
};

// The ids have the form of real ones, 32 hexadecimal digits, and name both the row and its file.
const std::string kGood(32, 'a');
const std::string kFlipped(32, 'b');
const std::string kFragmentOnly(32, 'c');
const std::string kNothing(32, 'd');

TEST_F(ImportRecoveryTest, EachReceivedRowIsSettledByWhatLiesOnDisk) {
  received(kGood, "richtig");
  put(kGood, "richtig");
  received(kFlipped, "gekippt");
  // As long as the announced "gekippt", so the size agrees and only the hash can show the damage.
  put(kFlipped, "gekippu");
  received(kFragmentOnly, "aus dem Fragment");
  // Of the two fragments only the second holds the announced bytes. The recovery has to compare
  // contents and may not settle for the first fragment it meets.
  put(kFragmentOnly + ".0123456789abcdef0123456789abcdef.part", "anderes");
  put(kFragmentOnly + ".fedcba9876543210fedcba9876543210.part", "aus dem Fragment");
  received(kNothing, "nie angekommen");
  // No original and only a fragment with other bytes: nothing can complete this row, so it is
  // withdrawn and its fragment goes with it.
  put(kNothing + ".00000000000000000000000000000000.part", "halb");
  put("notizen.txt", "streuner");

  const ImportRecoveryReport report = recover();
  EXPECT_EQ(report.completed, 1U);
  EXPECT_EQ(report.damaged, 1U);
  EXPECT_EQ(report.from_fragment, 1U);
  EXPECT_EQ(report.abandoned, 1U);
  EXPECT_EQ(report.pending, 0U);
  // Only the stray: a leftover fragment of a row that exists stays.
  EXPECT_EQ(report.strays, 1U);

  EXPECT_EQ(column("state", kGood), "stored");
  EXPECT_EQ(column("state", kFlipped), "damaged");
  EXPECT_EQ(column("import_error", kFlipped),
            "Die gespeicherten Bytes stimmen nicht mit dem Original überein.");
  // Damage is recorded on the row, while the file keeps its bytes.
  EXPECT_EQ(testing::file_bytes(originals() / kFlipped), "gekippu");
  EXPECT_EQ(column("state", kFragmentOnly), "stored");
  EXPECT_EQ(testing::file_bytes(originals() / kFragmentOnly), "aus dem Fragment");
  EXPECT_TRUE(fs::exists(originals() / (kFragmentOnly + ".0123456789abcdef0123456789abcdef.part")));
  EXPECT_EQ(live.integer("SELECT count(*) FROM sources WHERE id = '" + kNothing + "'"), 0);
  EXPECT_FALSE(fs::exists(originals() / (kNothing + ".00000000000000000000000000000000.part")));
  EXPECT_FALSE(fs::exists(originals() / "notizen.txt"));

  // A second run finds nothing left to do, even though the unused fragment of a stored row still
  // lies in the folder.
  const ImportRecoveryReport again = recover();
  EXPECT_FALSE(again.anything());
}

TEST_F(ImportRecoveryTest, AnUnreadableOrUncheckedPlaceLeavesTheRowPending) {
  // A folder where the original belongs, and a stored path that leaves the originals folder.
  received(kGood, "x");
  // The three rows cannot be judged: a folder stands in the original's place, one path lies in the
  // data folder but outside the originals, and one climbs out with "..". Each must stay
  // "received", and the file outside must not be touched, whatever it holds.
  fs::create_directories(originals() / kGood);
  const fs::path outside = live.data_dir() / "draussen.txt";
  testing::write_bytes(outside, "x");
  received(kFlipped, "y", "draussen.txt");
  received(kNothing, "z", "../" + kNothing);

  const ImportRecoveryReport report = recover();
  EXPECT_EQ(report.pending, 3U);
  EXPECT_EQ(report.completed + report.damaged + report.abandoned, 0U);
  EXPECT_EQ(live.integer("SELECT count(*) FROM sources WHERE state = 'received'"), 3);
  EXPECT_EQ(testing::file_bytes(outside), "x");
  EXPECT_TRUE(fs::is_directory(originals() / kGood));
}

TEST_F(ImportRecoveryTest, WithoutAnOriginalsFolderARowWithoutBytesIsWithdrawn) {
  // No file was put, so the folder is missing. That has to count as "no bytes there" and not as an
  // error, or the row could never be settled.
  received(kNothing, "nie angekommen");
  const ImportRecoveryReport report = recover();
  EXPECT_EQ(report.abandoned, 1U);
  EXPECT_EQ(report.strays, 0U);
  EXPECT_EQ(live.integer("SELECT count(*) FROM sources"), 0);
}

TEST_F(ImportRecoveryTest, TheSweepKeepsEveryFileOfAnExistingRow) {
  const StoredOriginal kept = store("behalten", "a.txt");
  put(kept.id + ".11111111111111111111111111111111.part", "rest");
  // A name in the form of an id does not protect a file; only an existing row does.
  put(std::string(32, 'e'), "ohne Zeile");
  fs::create_directories(originals() / "ordner");

  const ImportRecoveryReport report = recover();
  EXPECT_EQ(report.strays, 2U);  // the folder counts, though it stays
  EXPECT_TRUE(original_exists(kept.id));
  EXPECT_TRUE(fs::exists(originals() / (kept.id + ".11111111111111111111111111111111.part")));
  EXPECT_FALSE(fs::exists(originals() / std::string(32, 'e')));
  EXPECT_TRUE(fs::is_directory(originals() / "ordner"));
}

TEST_F(ImportRecoveryTest, AFailingStatementEndsTheJobWithTheDatabaseText) {
  received(kGood, "richtig");
  put(kGood, "richtig");
  // The bytes on disk are right, so the recovery tries to set the row to "stored" and runs into
  // this trigger.
  live.exec(
      "CREATE TRIGGER refuse_stored BEFORE UPDATE ON sources BEGIN SELECT RAISE(ABORT, "
      "'gesperrt'); END");
  auto report = recover_unfinished_imports(live.pool(), live.data_dir());
  ASSERT_FALSE(report);
  EXPECT_EQ(describe(report.error()), "Datenbankfehler: gesperrt");
  // The row is unchanged after the failure, so a later start can settle it.
  EXPECT_EQ(column("state", kGood), "received");
}

}  // namespace
}  // namespace mirevast::documents
