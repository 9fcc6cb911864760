// Staging a restore from a backup file and applying it at the next start: refusals stage
// nothing, the staged file is encrypted under the device key, and applying moves the old
// database aside with every companion.

#include "domains/backup/staged_restore.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>

#include "base/file_stamp.hpp"
#include "db/cipher/connection.hpp"
#include "domains/backup/backup_file.hpp"
#include "domains/backup/create_backup.hpp"
#include "domains/backup/plain_image.hpp"
#include "domains/backup/pre_restore_copies.hpp"
#include "support/live_database.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::backup {
namespace {

namespace fs = std::filesystem;
using testing::device_key;
using testing::file_bytes;
using testing::LiveDatabase;
using testing::read_text;
using testing::write_bytes;

constexpr std::string_view kStagedPassphrase = "Sicherung 2024!";

// Every test begins with a backup that says "gesichert" and a live database that says "danach", so
// the marker shows which of them a file came from. The stage helper runs the restore against this
// live data folder, and tests that apply the result close the live database first.
class StagedRestoreTest : public ::testing::Test {
 protected:
  // The order matters: the backup is taken between the insert and the update. The members below
  // are already built when this body runs, so the backup path is set.
  StagedRestoreTest() {
    live.exec("INSERT INTO settings(key, value) VALUES ('restore_marker', 'gesichert')");
    EXPECT_TRUE(create_backup(live.pool(), live.data_dir(), kStagedPassphrase, backup_file));
    live.exec("UPDATE settings SET value = 'danach' WHERE key = 'restore_marker'");
  }
  ~StagedRestoreTest() override { fs::remove(backup_file); }

  fs::path pending() const { return live.data_dir() / kPendingRestoreName; }

  // A backup of the live database changed by `sql` (on a plain test copy of its image).
  fs::path backup_after(const std::string& sql) {
    // The changes are made on an unencrypted copy, which plain SQLite calls can open, and the live
    // database stays as it was.
    const fs::path plain = backup_file.string() + ".plain.db";
    {
      // The inner block gives up the connection and the image before the copy is opened and
      // changed.
      auto connection = live.pool().acquire();
      auto image = plain_database_image(connection->get());
      write_bytes(plain, std::string(image->data(), image->data() + image->size()));
    }
    sqlite3* db = nullptr;
    sqlite3_open(plain.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
    // The changed image is sealed with the right passphrase, so a later refusal comes from its
    // contents and not from decryption.
    return seal(file_bytes(plain), ".changed");
  }

  // Wraps raw bytes as a backup file beside the normal one. The bytes need not be a valid
  // database, which lets a test seal damaged content.
  fs::path seal(const std::string& plain, const std::string& suffix) {
    auto sealed = seal_backup({reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()},
                              kStagedPassphrase);
    const fs::path path = backup_file.string() + suffix;
    write_bytes(path, std::string(sealed->begin(), sealed->end()));
    return path;
  }

  // Turns the result into text, "ok" or the message a user would read, so that a test can compare
  // the whole answer in one step.
  std::string stage(const fs::path& from, std::string_view passphrase = kStagedPassphrase) {
    auto staged = restore_from_backup(passphrase, from, live.data_dir(), device_key());
    return staged ? "ok" : describe(staged.error());
  }

  LiveDatabase live;
  // The process id in the name keeps test runs at the same time apart. Other test files append
  // their suffix to this path.
  fs::path backup_file =
      fs::temp_directory_path() / ("restore-test-" + std::to_string(getpid()) + ".bin");
};

TEST_F(StagedRestoreTest, RefusalsStageNothing) {
  // The cases are cut from a real backup. At 35 bytes it is too short to count as one, while at 36
  // it already gets the password answer. The replaced opening is 15 characters for 15 bytes, so
  // the length stays the same and only the start is wrong.
  const std::string whole = file_bytes(backup_file);
  const fs::path cut = backup_file.string() + ".cut";
  struct Case {
    std::string bytes;
    std::string_view passphrase;
    std::string_view answer;
  } cases[] = {
      {whole, "anderes Passwort", "Falsches Passwort oder beschädigte Datei"},
      {whole.substr(0, 35), kStagedPassphrase,
       "Diese Datei ist kein Mirevast-Backup oder ist beschädigt"},
      {"SQLite format 3" + whole.substr(15), kStagedPassphrase,
       "Diese Datei ist kein Mirevast-Backup oder ist beschädigt"},
      {whole.substr(0, 36), kStagedPassphrase, "Falsches Passwort oder beschädigte Datei"},
      {whole.substr(0, 40), kStagedPassphrase, "Falsches Passwort oder beschädigte Datei"},
  };
  for (const auto& c : cases) {
    write_bytes(cut, c.bytes);
    EXPECT_EQ(stage(cut, c.passphrase), c.answer) << c.bytes.size();
    // Checked after every case, so a refusal that left a pending file behind is tied to the input
    // that caused it.
    EXPECT_FALSE(has_pending_restore(live.data_dir()));
  }
  fs::remove(cut);
  // Nothing was ever written under this name, so the answer is a file error and not a verdict on
  // the contents.
  EXPECT_TRUE(stage(backup_file.string() + ".fehlt").starts_with("Dateifehler: "));
}

TEST_F(StagedRestoreTest, ForeignFilesAndPathsAreRefusedUnread) {
  const fs::path folder = backup_file.string() + ".ordner";
  const fs::path fifo = backup_file.string() + ".fifo";
  const fs::path huge = backup_file.string() + ".gross";
  fs::create_directories(folder);
  // Nobody opens this FIFO for writing, so a plain blocking open for reading would wait without
  // end.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A backup's own header before 2 GiB of holes: only the size tells it from a backup unread.
  write_bytes(huge, file_bytes(backup_file).substr(0, kHeaderSize));
  // Growing the file to 2147483648 bytes leaves a hole after the header, so it takes up hardly any
  // disk space on file systems with sparse files.
  fs::resize_file(huge, std::uint64_t{2} << 30);
  const std::string_view no_backup = "Diese Datei ist kein Mirevast-Backup oder ist beschädigt";
  struct Case {
    fs::path path;
    std::string_view answer;
  } cases[] = {
      {folder, "Dateifehler: Der Pfad ist ein Ordner, keine Datei"},
      {fifo, no_backup},
      {"/dev/zero", no_backup},
      {huge, no_backup},
      {backup_file.string() + ".fehlt", "Dateifehler: Datei oder Ordner nicht gefunden"},
      // The system calls would stop at the NUL and read the whole backup before it.
      {backup_file.string() + std::string(1, '\0') + ".anders",
       "Dieser Pfad enthält ein unzulässiges Zeichen. Bitte wähle einen anderen Ort."},
  };
  for (const auto& c : cases) {
    // The restore runs on its own thread so that a blocked open or an endless read shows up as a
    // failure after 20 seconds. Called directly, it would hang the whole test program.
    auto answer = std::async(std::launch::async, [&] { return stage(c.path); });
    if (answer.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      // This failure does not end the test: the loop must go on to release the reader, because
      // get() below waits until the thread has finished.
      ADD_FAILURE() << c.path << " kept the restore waiting";
      ::close(::open(c.path.c_str(), O_WRONLY | O_NONBLOCK));  // lets a waiting FIFO open go on
    }
    EXPECT_EQ(answer.get(), c.answer) << c.path;
    EXPECT_FALSE(has_pending_restore(live.data_dir()));
  }
  fs::remove(folder);
  fs::remove(fifo);
  fs::remove(huge);
}

// These images decrypt and open, but their migration table does not fit: an unknown version
// 999999, a different checksum for version 1, a migration marked as failed, or no table at all.
// The first two count as another version, the third as damage and the last as no backup.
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
    // Each case starts from a fresh image of the live database, so the changes do not add up from
    // one case to the next.
    const fs::path changed = backup_after(c.sql);
    // Only the start of the message is compared, so any further text after it is left open.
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
  // Page 1 here is the second page of the file, and its first byte, at offset 4096, holds the page
  // type. The schema page at offset 0 stays intact, so the file still looks like a database. The
  // bound stops at the last whole page: an image of 40960 bytes is changed up to page 9.
  for (std::size_t page = 1; page < 12 && (page + 1) * page_size <= plain.size(); ++page) {
    plain[page * page_size] = 0x5a;
  }
  const fs::path damaged = seal(plain, ".damaged");
  // The expected text comes from describe itself, so this checks the kind of the error and not its
  // wording.
  EXPECT_EQ(stage(damaged), describe(backup_failure(BackupError::Kind::damaged_database)));
  EXPECT_FALSE(has_pending_restore(live.data_dir()));
  fs::remove(damaged);
}

TEST_F(StagedRestoreTest, TheStagedFileIsEncryptedUnderTheDeviceKey) {
  ASSERT_EQ(stage(backup_file), "ok");
  ASSERT_TRUE(has_pending_restore(live.data_dir()));
  // The raw bytes are searched for the file header and for the marker's text. A plain database
  // would show both, while the reads below prove that the device key still opens the file.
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
  // A restore is applied at a start, before the database is open, so the pool has to let go of its
  // files first.
  live.close();
  // An old rollback journal must never meet the restored database.
  write_bytes(live.data_dir() / "kelmaro.db-journal", "alter Journal-Inhalt");
  // A second companion with content of its own shows that more than the journal is moved along.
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
  // Sorting fixes the places: the live name is a prefix of the others and comes first, then the
  // copy, then its "-journal" and "-wal". A companion left under the live name would make five
  // entries, or take the place of one that was not moved.
  std::sort(aside.begin(), aside.end());
  ASSERT_EQ(aside.size(), 4u) << ::testing::PrintToString(aside);
  EXPECT_EQ(aside[0], "kelmaro.db");
  const std::string copy = aside[1];
  EXPECT_TRUE(copy.starts_with("kelmaro.db.pre-restore-")) << copy;
  // The expected length is 23 characters of prefix and 15 of time stamp. A number added for a name
  // already taken would make it longer.
  EXPECT_EQ(copy.size(), std::string("kelmaro.db.pre-restore-20240101-120000").size());
  EXPECT_EQ(aside[2], copy + "-journal");
  EXPECT_EQ(aside[3], copy + "-wal");
  // The content shows that the old journal itself was moved and not replaced by an empty file.
  EXPECT_EQ(file_bytes(live.data_dir() / (copy + "-journal")), "alter Journal-Inhalt");
  // Stand-ins, not real companions: reading the copy must not meet them.
  fs::remove(live.data_dir() / (copy + "-journal"));
  fs::remove(live.data_dir() / (copy + "-wal"));
  EXPECT_EQ(read_text(live.data_dir() / copy, device_key(),
                      "SELECT value FROM settings WHERE key = 'restore_marker'"),
            "danach");
}

// Three old copies and the one made here are four, so the oldest, from 2020, has to go together
// with its companion.
TEST_F(StagedRestoreTest, ApplyingKeepsTheNewestThreePreRestoreCopies) {
  const fs::path dir = live.data_dir();
  const std::string copy = "kelmaro.db.pre-restore-";
  // What three earlier restores left, each copy with a companion.
  for (const std::string stamp : {"20200101-000000", "20210101-000000", "20220101-000000"}) {
    write_bytes(dir / (copy + stamp), "alt");
    write_bytes(dir / (copy + stamp + "-wal"), "alt");
  }
  // Names of other forms are no copies of this program's making.
  const std::vector<std::string> others = {copy + "notiz.txt", copy + "20190101-000000.bak",
                                           copy + "2019010l-000000",
                                           "kelmaro.db.pre-encryption-20190101-000000"};
  // The last two digits of one stamp's date are "0l", with a letter at the end, so that name has
  // the right length but the wrong form. Pruning by prefix or length alone would count it.
  for (const std::string& other : others) {
    write_bytes(dir / other, "fremd");
  }
  ASSERT_EQ(stage(backup_file), "ok");
  live.close();
  ASSERT_TRUE(apply_pending_restore(dir));

  std::vector<std::string> copies;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename();
    const bool other = std::find(others.begin(), others.end(), name) != others.end();
    // The 15 is the length of a stamp such as 20210101-000000, which leaves out the "-wal"
    // companions. The misspelt stamp is just as long, so it has to be excluded by name.
    if (name.starts_with(copy) && name.size() == copy.size() + 15 && !other) {
      copies.push_back(name);
    }
  }
  // The stamps run from year to second at fixed width, so the order of the text is the order of
  // time and the new copy comes last.
  std::sort(copies.begin(), copies.end());
  ASSERT_EQ(copies.size(), 3u) << ::testing::PrintToString(copies);
  EXPECT_EQ(copies[0], copy + "20210101-000000");
  EXPECT_EQ(copies[1], copy + "20220101-000000");
  EXPECT_EQ(read_text(dir / copies[2], device_key(),
                      "SELECT value FROM settings WHERE key = 'restore_marker'"),
            "danach");
  // A companion goes when its copy goes and stays when its copy stays.
  EXPECT_FALSE(fs::exists(dir / (copy + "20200101-000000-wal")));
  EXPECT_TRUE(fs::exists(dir / (copy + "20210101-000000-wal")));
  for (const std::string& other : others) {
    EXPECT_TRUE(fs::exists(dir / other)) << other;
  }
}

// Copies named for this second and the next are there already, as a restore a moment earlier
// would leave them: the live database goes aside under the next free name and no copy is lost.
TEST_F(StagedRestoreTest, ARestoreInTheSameSecondReplacesNoEarlierCopy) {
  const fs::path dir = live.data_dir();
  const std::string copy = "kelmaro.db.pre-restore-";
  ASSERT_EQ(stage(backup_file), "ok");
  live.close();
  const auto now = std::chrono::system_clock::now();
  std::vector<std::string> earlier;
  // Two seconds are taken because the clock may move on between here and the apply. Whichever of
  // the two stamps it uses, that name is occupied.
  for (int second = 0; second < 2; ++second) {
    earlier.push_back(copy + base::utc_file_stamp(now + std::chrono::seconds(second)));
    write_bytes(dir / earlier.back(), "früher");
  }
  ASSERT_TRUE(apply_pending_restore(dir));

  // What is neither of the two earlier names was made by this restore. A companion moved along
  // would be counted too, so one entry means that only the database went aside.
  std::vector<std::string> fresh;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename();
    if (name.starts_with(copy) &&
        std::find(earlier.begin(), earlier.end(), name) == earlier.end()) {
      fresh.push_back(name);
    }
  }
  ASSERT_EQ(fresh.size(), 1u) << ::testing::PrintToString(fresh);
  // The first copy of a second carries no number, so the next free name ends in "-2". With two
  // earlier copies this makes three, which is still within the number that is kept.
  EXPECT_TRUE(fresh[0].ends_with("-2")) << fresh[0];
  EXPECT_EQ(read_text(dir / fresh[0], device_key(),
                      "SELECT value FROM settings WHERE key = 'restore_marker'"),
            "danach");
  for (const std::string& name : earlier) {
    EXPECT_EQ(file_bytes(dir / name), "früher") << name;
  }
}

TEST(PreRestoreCopies, ANameIsTakenByACopyOrByACompanionLeftAlone) {
  testing::TempProfile profile;
  const fs::path live = profile.root() / "kelmaro.db";
  const std::string copy = live.string() + ".pre-restore-20240101-120000";
  // With nothing in the way the stamp alone makes the name, without a number.
  EXPECT_EQ(free_pre_restore_name(live, "20240101-120000"), copy);
  write_bytes(copy, "alt");
  // Only a journal has the "-2" name, with no copy beside it. Using that name would put a foreign
  // journal next to the copy, where opening it could apply the journal, so the choice moves on to
  // "-3".
  write_bytes(copy + "-2-journal", "alt");
  EXPECT_EQ(free_pre_restore_name(live, "20240101-120000"), copy + "-3");
}

// Within one second the number orders the copies, "-10" after "-9".
TEST(PreRestoreCopies, TheNewestOfOneSecondAreKept) {
  testing::TempProfile profile;
  const fs::path dir = profile.root() / "daten";
  fs::create_directories(dir);
  const std::string copy = "kelmaro.db.pre-restore-20240101-120000";
  // The name without a number is the oldest of its second, followed by 2, 9 and 10. Each has a
  // journal, to show that pruning counts copies and not files.
  for (const std::string sequence : {"", "-2", "-9", "-10"}) {
    write_bytes(dir / (copy + sequence), "alt");
    write_bytes(dir / (copy + sequence + "-journal"), "alt");
  }
  prune_pre_restore_copies(dir, 2);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) {
    left.push_back(entry.path().filename());
  }
  // As text "-10" sorts before "-9", since "1" comes before "9". The expected list is in that
  // order, though "-10" is the newer copy. Pruning by text order would have kept "-9" and "-2"
  // instead.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{copy + "-10", copy + "-10-journal", copy + "-9",
                                            copy + "-9-journal"}));
}

TEST_F(StagedRestoreTest, WithoutALiveDatabaseThePendingFileSimplyMovesIn) {
  ASSERT_EQ(stage(backup_file), "ok");
  live.close();
  // Removes only the database itself, which leaves its journal behind as the case to check.
  fs::remove(live.file());
  // The journal the pool kept empty beside it holds nothing to put aside, and must not stay.
  const fs::path journal = live.file().string() + "-journal";
  // Without the journal there the check after the apply would pass for no reason.
  ASSERT_TRUE(fs::exists(journal));
  ASSERT_TRUE(apply_pending_restore(live.data_dir()));
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_EQ(read_text(live.file(), device_key(), "PRAGMA integrity_check"), "ok");
  // There was no old database, so no copy may appear, not even one made from the leftover journal.
  for (const auto& entry : fs::directory_iterator(live.data_dir())) {
    EXPECT_EQ(entry.path().filename().string().find("pre-restore"), std::string::npos);
  }
  // Nothing waits: a second run changes nothing.
  const std::string before = file_bytes(live.file());
  // Applying with nothing pending succeeds, so it can run at every start. The comparison of the
  // bytes shows that the live file was not rewritten.
  ASSERT_TRUE(apply_pending_restore(live.data_dir()));
  EXPECT_EQ(file_bytes(live.file()), before);
}

}  // namespace
}  // namespace mirevast::backup
