// The settings' start-up jobs on a pool over a migrated database file, and the whole start-up
// over a data folder that an interrupted run left behind.

#include "app/startup_jobs.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "cloud/project_check.hpp"
#include "db/settings_store.hpp"
#include "support/memory_secret_store.hpp"
#include "support/test_cloud_config.hpp"
#include "support/test_database.hpp"

namespace mirevast::app {
namespace {

using mirevast::testing::migrated_template;
using mirevast::testing::TestDatabase;

const cloud::CloudConfig& kConfig = testing::kTestCloudConfig;
using testing::kLiveProjectUrl;
using testing::kRetiredProjectUrl;

// The handle of db writes the settings and the pool reads them from the same file, so the code
// under test sees what put stored. Members are destroyed in reverse order, so the fixture lets go
// of the pool before the database it was opened on.
class StartupJobsTest : public ::testing::Test {
 protected:
  StartupJobsTest() {
    // GoogleTest's fatal assertions cannot be used in a constructor. A failed open is therefore
    // recorded as a failure and leaves the pool null.
    auto opened = db::Pool::open(db.path(), std::nullopt);
    EXPECT_TRUE(opened) << opened.error().message;
    pool = opened.value_or(nullptr);
  }
  void put(std::string_view key, std::string_view value) {
    ASSERT_TRUE(db::put_setting(db.handle(), key, value));
  }
  // Gives the rows as "key=value key=value" sorted by key, so one comparison covers changed, added
  // and removed rows.
  std::string cloud_rows() {
    return db.text(
        "SELECT group_concat(key || '=' || value, ' ') FROM "
        "(SELECT key, value FROM settings WHERE key LIKE 'cloud_%' ORDER BY key)");
  }

  TestDatabase db{migrated_template()};
  std::shared_ptr<db::Pool> pool;
};

// A kill between writing a file's bytes and renaming them into place leaves the temporary file;
// the next start removes every such file, and only such files.
TEST(StartupJobs, TheStartRemovesWhatInterruptedWritesLeft) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running side by side out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("start-leftovers-" + std::to_string(getpid()));
  fs::create_directories(dir / "invoices");
  fs::create_directories(dir / "exports");
  fs::create_directories(dir / "bank_imports");
  // The stream is a temporary, so the file is written and closed by the end of the statement.
  const auto put_file = [&](const fs::path& path) { std::ofstream(dir / path) << "x"; };
  // The names share a leading dot and an ending of ".partial-" with six letters or digits, spread
  // over the three folders.
  const std::vector<fs::path> leftovers = {"invoices/.7.pdf.partial-Ab12Cd",
                                           "invoices/.7.xrechnung.xml.partial-000000",
                                           "exports/.mirevast-export-lokal.zip.partial-zZ9yY8",
                                           "bank_imports/.auszug.csv.partial-q1W2e3"};
  // Near misses: a finished file, a dot file without the ending, an ending of two characters
  // instead of six, and a full ending without the leading dot.
  const std::vector<fs::path> kept = {"invoices/7.pdf", "invoices/.notiz", "invoices/.x.partial-ab",
                                      "invoices/x.pdf.partial-abcdef", "exports/bericht.csv"};
  for (const auto& path : leftovers) {
    put_file(path);
  }
  for (const auto& path : kept) {
    put_file(path);
  }
  // A folder whose name fits the pattern has to stay, since the clean-up is for files.
  fs::create_directories(dir / "invoices" / ".ordner.partial-abcdef");
  {
    // The block ends the life of the task pool before the folder is looked at.
    runtime::TaskPool tasks(2, 2);
    platform::MemorySecretStore secrets;
    ASSERT_TRUE(run_startup_jobs(tasks, secrets, dir));
  }
  for (const auto& path : leftovers) {
    EXPECT_FALSE(fs::exists(dir / path)) << path;
  }
  for (const auto& path : kept) {
    EXPECT_TRUE(fs::exists(dir / path)) << path;
  }
  EXPECT_TRUE(fs::is_directory(dir / "invoices" / ".ordner.partial-abcdef"));
  fs::remove_all(dir);
}

// The first read finds no row and gives the default. "False" and "0" also turn the setting off, so
// the stored text need not be exactly "false".
TEST_F(StartupJobsTest, MinimizeToTrayIsTrueUnlessStoredOtherwise) {
  EXPECT_TRUE(read_minimize_to_tray(*pool));
  for (auto [text, flag] : {std::pair{"true", true}, std::pair{"false", false},
                            std::pair{"False", false}, std::pair{"0", false}}) {
    put("minimize_to_tray", text);
    EXPECT_EQ(read_minimize_to_tray(*pool), flag) << text;
  }
}

TEST_F(StartupJobsTest, AnUnreadableDatabaseReadsMinimizeToTrayAsTrue) {
  // With false stored first, a result of true can only come from the failed read and not from the
  // stored value.
  put("minimize_to_tray", "false");
  db.exec("DROP TABLE settings");
  EXPECT_TRUE(read_minimize_to_tray(*pool));
  EXPECT_FALSE(cloud::check_cloud_project(*pool, kConfig));
}

// A key alone, without an address, names no project to move from. The check succeeds with the
// value false, which differs from failing, and leaves the row as it was.
TEST_F(StartupJobsTest, AFreshInstallationHasNothingToMove) {
  put("cloud_supabase_anon_key", "sb_publishable_other");
  auto switched = cloud::check_cloud_project(*pool, kConfig);
  ASSERT_TRUE(switched);
  EXPECT_FALSE(*switched);
  EXPECT_EQ(cloud_rows(), "cloud_supabase_anon_key=sb_publishable_other");
}

TEST_F(StartupJobsTest, ARetiredFunctionsAddressRewritesAllThreeOnce) {
  put("cloud_enabled", "false");
  // This address is already the live one, so the retired functions address alone triggers the
  // rewrite. The key is added although none was stored, and cloud_enabled keeps its value.
  put("cloud_supabase_url", kLiveProjectUrl);
  put("cloud_functions_base_url", kRetiredProjectUrl + "/functions/v1");
  auto switched = cloud::check_cloud_project(*pool, kConfig);
  ASSERT_TRUE(switched && *switched);
  EXPECT_EQ(cloud_rows(),
            "cloud_enabled=false "
            "cloud_functions_base_url=https://builtinprojectref0001.supabase.co/functions/v1 "
            "cloud_supabase_anon_key=sb_publishable_built_in "
            "cloud_supabase_url=https://builtinprojectref0001.supabase.co");
  // The rewritten addresses are no longer retired, so a second check finds nothing to do.
  auto again = cloud::check_cloud_project(*pool, kConfig);
  EXPECT_TRUE(again && !*again);
}

TEST_F(StartupJobsTest, TheStartUpJobClearsTheSessionOfTheRetiredProjectOnly) {
  platform::MemorySecretStore secrets;
  ASSERT_TRUE(secrets.set("cloud_session", platform::SecretText("{}")));
  // A project that is neither live nor retired keeps its session. Both runs share one secret
  // store, so this case has to come before the one that empties it.
  put("cloud_supabase_url", "https://otherprojectref00001.supabase.co");
  run_cloud_project_check(*pool, secrets, kConfig);
  EXPECT_EQ(secrets.entry_count(), 1U);

  put("cloud_supabase_url", kRetiredProjectUrl);
  run_cloud_project_check(*pool, secrets, kConfig);
  EXPECT_EQ(secrets.entry_count(), 0U);
}

}  // namespace
}  // namespace mirevast::app
