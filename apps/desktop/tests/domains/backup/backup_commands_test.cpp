// The backup commands through the dispatcher: a path argument holding a NUL, or a relative one,
// is refused before the command makes anything, a folder, a file or a device key alike.

#include <gtest/gtest.h>

#include "support/command_harness.hpp"
#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::backup {
namespace {

namespace fs = std::filesystem;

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
  commands.state().pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
  commands.state().secrets = secrets;
  commands.state().data_dir = data_dir;
  const std::string nul(1, '\0');
  struct Case {
    std::string_view command;
    std::string_view key;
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
  fs::current_path(working);
  commands.state().pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
  commands.state().secrets = std::make_shared<platform::MemorySecretStore>();
  commands.state().data_dir = live.data_dir();
  const Json refused = {
      {"message",
       "Der Pfad muss vollständig sein (beginnend mit /). Bitte wähle den Ort über den "
       "Dateidialog."}};
  for (const char* path : {"sicherung.bin", "./a/b.bin", "../b.bin", ""}) {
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

}  // namespace
}  // namespace mirevast::backup
