// The backup commands through the dispatcher: a path argument holding a NUL, or a relative one,
// is refused before the command makes anything, a folder, a file or a device key alike. From a
// browser a backup goes out and comes back in as bytes, and a kept file is sent only from the
// program's own folders.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "base/base64.hpp"
#include "db/encryption.hpp"

#include "support/command_harness.hpp"
#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::backup {
namespace {

namespace fs = std::filesystem;

// Calls the backup commands by name with JSON arguments and compares the whole JSON answer, then
// looks at what is left on disk and in the secret store. A refusal comes back as an object holding
// a German message, and a restore that was staged comes back as null. Each test wires a live
// database, an in-memory secret store and a data folder into the command state before its first
// call. The browser tests share a setup that also points TMPDIR at a folder of their own, so a
// staged file left behind would be seen.
constexpr std::string_view kRefused =
    "Dieser Pfad enthält ein unzulässiges Zeichen. Bitte wähle einen anderen Ort.";

TEST(BackupCommands, PathsHoldingANulAreRefusedBeforeAnythingIsMade) {
  testing::LiveDatabase live;
  testing::TempProfile profile;
  testing::CommandHarness commands;
  // A data folder without a database yet, where a restore would make the device key.
  const fs::path data_dir = profile.root() / "daten";
  fs::create_directories(data_dir);
  const auto secrets = std::make_shared<platform::MemorySecretStore>();
  // The pool belongs to `live`, so the shared pointer gets a deleter that does nothing. `live` is
  // declared before `commands` and therefore outlives the state that points into it.
  commands.state().pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
  commands.state().secrets = secrets;
  commands.state().data_dir = data_dir;
  // Built by count, because a NUL written inside a literal would end the text there.
  const std::string nul(1, '\0');
  struct Case {
    std::string_view command;
    std::string_view key;
    // An owning string keeps its length past the NUL. A system call would stop at it and see just
    // the part before, such as the "exports" folder inside the data folder.
    std::string path;
  } cases[] = {
      {"create_backup", "destPath", data_dir.string() + "/exports" + nul + "/../../b.bin"},
      {"stage_restore", "backupPath", live.file().string() + nul + ".bin"},
  };
  for (const auto& c : cases) {
    const Json answer =
        commands.call(c.command, {{"passphrase", "Sicherung 2024!"}, {std::string(c.key), c.path}});
    EXPECT_EQ(answer, Json({{"message", kRefused}})) << c.command;
  }
  // Neither the "exports" folder nor a database file may have been made on the way to the refusal.
  EXPECT_TRUE(fs::is_empty(data_dir));
  EXPECT_EQ(secrets->entry_count(), 0u);  // no device key was made for the restore
}

TEST(BackupCommands, RelativePathsAreRefusedAndNothingLandsInTheWorkingFolder) {
  testing::LiveDatabase live;
  testing::TempProfile profile;
  testing::CommandHarness commands;
  const fs::path working = profile.root() / "arbeitsordner";
  fs::create_directories(working);
  const fs::path started_in = fs::current_path();
  // The working folder belongs to the whole process. It is moved into an empty folder so that a
  // relative path taken at its word would leave something there.
  fs::current_path(working);
  commands.state().pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
  commands.state().secrets = std::make_shared<platform::MemorySecretStore>();
  commands.state().data_dir = live.data_dir();
  const Json refused = {
      {"message",
       "Der Pfad muss vollständig sein (beginnend mit /). Bitte wähle den Ort über den "
       "Dateidialog."}};
  // The empty path counts as relative too and gets the same answer.
  for (const char* path : {"sicherung.bin", "./a/b.bin", "../b.bin", ""}) {
    // EXPECT and not ASSERT in this loop: a failure must not leave the test before the working
    // folder is set back.
    EXPECT_EQ(
        commands.call("create_backup", {{"passphrase", "Sicherung 2024!"}, {"destPath", path}}),
        refused)
        << path;
    EXPECT_EQ(
        commands.call("stage_restore", {{"passphrase", "Sicherung 2024!"}, {"backupPath", path}}),
        refused)
        << path;
  }
  fs::current_path(started_in);
  EXPECT_TRUE(fs::is_empty(working));
  EXPECT_TRUE(fs::is_empty(profile.root() / "arbeitsordner" / ".." / "arbeitsordner"));
}

// The browser's side of a call: the temporary folder the program stages files in is watched.
struct BrowserFiles {
  testing::LiveDatabase live;
  testing::TempProfile profile;
  testing::CommandHarness commands;
  // Members are set up in the order they are declared, so `profile` has to stand above this line.
  fs::path temp = profile.root() / "tmp";
  // Read while the members are being set up, which is before the constructor's body overwrites
  // TMPDIR.
  std::string temp_before = getenv("TMPDIR") == nullptr ? "" : getenv("TMPDIR");

  BrowserFiles() {
    fs::create_directories(temp);
    // The standard library's temporary folder follows TMPDIR, so files staged there land in
    // `temp`. The setting holds for the whole process.
    setenv("TMPDIR", temp.c_str(), 1);
    commands.state().pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    // The device key the live database was made with, where a restore looks it up.
    auto secrets = std::make_shared<platform::MemorySecretStore>();
    (void)secrets->set(db::kDatabaseKeyEntry,
                       platform::SecretText(std::string(testing::kDeviceKeyHex)));
    commands.state().secrets = secrets;
    commands.state().data_dir = live.data_dir();
  }
  ~BrowserFiles() { setenv("TMPDIR", temp_before.c_str(), 1); }
};

// A browser sends bytes as a JSON array of numbers from 0 to 255, whereas a download comes back as
// base64 text. The tests decode the one and build the other from it.
Json byte_array(const std::vector<std::uint8_t>& bytes) {
  Json array = Json::array();
  for (const std::uint8_t byte : bytes) {
    array.push_back(byte);
  }
  return array;
}

// The downloaded bytes go back in unchanged, so the two commands are checked against each other.
// The temporary folder must be empty after each of them, not just at the end.
TEST(BackupCommands, ABrowserDownloadsABackupAndRestoresFromItsBytesLeavingNoCopy) {
  BrowserFiles browser;
  const Json downloaded =
      browser.commands.call("create_backup", {{"passphrase", "Sicherung 2024!"},
                                              {"download", true},
                                              {"fileName", "mirevast-backup-2026-12-28.mrvs"}});
  ASSERT_EQ(downloaded.value("fileName", ""), "mirevast-backup-2026-12-28.mrvs") << downloaded;
  const auto bytes = base::base64_decode(downloaded.value("bytes", ""));
  // Checked before the bytes are used below. The lower bound keeps an empty or tiny answer from
  // passing as a backup.
  ASSERT_TRUE(bytes && bytes->size() > 64);
  EXPECT_TRUE(fs::is_empty(browser.temp));

  const Json staged =
      browser.commands.call("stage_restore", {{"passphrase", "Sicherung 2024!"},
                                              {"fileName", "mirevast-backup-2026-12-28.mrvs"},
                                              {"bytes", byte_array(*bytes)}});
  EXPECT_EQ(staged, Json(nullptr));
  // Staging does not swap the database at once: the restore is reported as pending.
  EXPECT_EQ(browser.commands.call("has_pending_restore", Json::object()), Json(true));
  EXPECT_TRUE(fs::is_empty(browser.temp));
}

// A restore on a device whose key entry is gone names what is missing in German, makes no new
// key beside the encrypted database, and stages nothing.
TEST(BackupCommands, ARestoreWithoutTheDeviceKeySaysSoInGerman) {
  BrowserFiles browser;
  const Json downloaded = browser.commands.call(
      "create_backup",
      {{"passphrase", "Sicherung 2024!"}, {"download", true}, {"fileName", "sicherung.mrvs"}});
  const auto bytes = base::base64_decode(downloaded.value("bytes", ""));
  ASSERT_TRUE(bytes) << downloaded;
  // The state holds the store through its general interface. The cast holds because the setup
  // above put a MemorySecretStore there.
  auto& secrets = static_cast<platform::MemorySecretStore&>(*browser.commands.state().secrets);
  // Removed after the download, so the backup itself is whole and the missing entry is the one
  // thing that stops the restore.
  ASSERT_TRUE(secrets.remove(db::kDatabaseKeyEntry));

  const Json refused = browser.commands.call("stage_restore", {{"passphrase", "Sicherung 2024!"},
                                                               {"fileName", "sicherung.mrvs"},
                                                               {"bytes", byte_array(*bytes)}});
  EXPECT_EQ(refused,
            Json({{"message",
                   "Schlüsselspeicher-Fehler: Der Schlüssel der Datenbank fehlt auf diesem Gerät. "
                   "Ohne ihn lässt sich die verschlüsselte Datenbank nicht öffnen; ein neuer "
                   "Schlüssel wurde nicht erzeugt."}}));
  // A new key could not open the database that was encrypted with the old one, so the store has to
  // stay empty.
  EXPECT_EQ(secrets.entry_count(), 0u);
  EXPECT_EQ(browser.commands.call("has_pending_restore", Json::object()), Json(false));
}

// The name is checked in both directions and before anything else: the three bytes sent are no
// backup, and this test makes no invoice 1.pdf, yet the answer is about the name each time.
// Besides names with a slash, the two dot names and the empty one are refused.
TEST(BackupCommands, ASentFileNameThatNamesAFolderIsRefused) {
  BrowserFiles browser;
  const Json refused = {{"message", "Der Dateiname ist ungültig."}};
  for (const char* name : {"../b.mrvs", "a/b.mrvs", "..", ".", ""}) {
    EXPECT_EQ(browser.commands.call("stage_restore", {{"passphrase", "Sicherung 2024!"},
                                                      {"fileName", name},
                                                      {"bytes", Json::array({1, 2, 3})}}),
              refused)
        << name;
    EXPECT_EQ(browser.commands.call(
                  "create_backup",
                  {{"passphrase", "Sicherung 2024!"}, {"download", true}, {"fileName", name}}),
              refused)
        << name;
    // The name a kept file is handed back under is a plain one as well.
    EXPECT_EQ(
        browser.commands.call("download_kept_file",
                              {{"path", (browser.live.data_dir() / "invoices" / "1.pdf").string()},
                               {"fileName", name}}),
        refused)
        << name;
  }
  EXPECT_TRUE(fs::is_empty(browser.temp));
}

TEST(BackupCommands, OnlyFilesOfTheInvoicesAndExportsFoldersAreSent) {
  BrowserFiles browser;
  const fs::path data = browser.live.data_dir();
  fs::create_directories(data / "invoices");
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the command reads it.
  std::ofstream(data / "invoices" / "cloud-1.pdf") << "%PDF-1.7";
  const Json sent = browser.commands.call(
      "download_kept_file",
      {{"path", (data / "invoices" / "cloud-1.pdf").string()}, {"fileName", "2026-001.pdf"}});
  // The name in the answer is the one asked for, not the one on disk. The eight bytes of
  // "%PDF-1.7" make twelve base64 characters, the last of them padding.
  EXPECT_EQ(sent, Json({{"fileName", "2026-001.pdf"}, {"bytes", "JVBERi0xLjc="}}));
  const Json refused = {{"message", "Diese Datei gehört nicht zu den Dateien des Programms."}};
  // The second path begins with the invoices folder but climbs out of it, so comparing the start
  // of the text would let it through. The third is the folder itself, which is not a file in it.
  for (const fs::path& path : {browser.live.file(), data / "invoices" / ".." / "mirevast.db",
                               data / "invoices", fs::path("/etc/passwd")}) {
    EXPECT_EQ(
        browser.commands.call("download_kept_file", {{"path", path.string()}, {"fileName", "x"}}),
        refused)
        << path;
  }
}

}  // namespace
}  // namespace mirevast::backup
