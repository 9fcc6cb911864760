// A file a browser sends is staged in the data folder's "uploads" under a plain name, only for
// its call: control characters and direction overrides are dropped from the name, and what a
// call of a process that ended left there is swept, while a running call's file stays.

#include "commands/call_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/file_lock.hpp"
#include "runtime/app_state.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::commands {
namespace {

namespace fs = std::filesystem;

class CallFileTest : public ::testing::Test {
 protected:
  CallFileTest() {
    fs::create_directories(profile.data_dir());
    state.data_dir = profile.data_dir();
  }

  Call upload(std::string name) {
    Call call;
    call.name = "import_ics_file";
    call.args = {{"fileName", std::move(name)}, {"bytes", Json::array({104, 105})}};
    call.state = &state;
    return call;
  }
  fs::path uploads() const { return profile.data_dir() / "uploads"; }

  testing::TempProfile profile;
  runtime::AppState state;
};

TEST_F(CallFileTest, ASentFileLivesInUploadsUnderItsCleanedNameOnlyForItsCall) {
  const std::pair<std::string, std::string> cases[] = {
      {"Kontoauszug.csv", "Kontoauszug.csv"},
      {"Rechnung\u202Efdp.exe", "Rechnungfdp.exe"},  // reads as "exe.pdf" turned around
      {"Termine\n2026.ics", "Termine2026.ics"},
      {"\u2066Grüße\u2069 \t.ics", "Grüße .ics"},
      {"a\x1b[31m.ics", "a[31m.ics"},
  };
  for (const auto& [sent, kept] : cases) {
    {
      Call call = upload(sent);
      auto staged = source_file(call, "sourcePath");
      ASSERT_TRUE(staged) << sent;
      EXPECT_EQ(staged->path().filename().string(), kept);
      EXPECT_EQ(staged->path().parent_path().parent_path(), uploads());
      std::ifstream in(staged->path());
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "hi");
      EXPECT_EQ(fs::status(uploads()).permissions() & fs::perms::all, fs::perms::owner_all);
    }
    EXPECT_TRUE(fs::is_empty(uploads())) << sent;
  }
}

TEST_F(CallFileTest, ANameThatIsNothingOrAFolderOnceCleanedIsRefused) {
  for (const std::string sent : {"\u202E", "\n", "a/\u202Eb.csv", "\u2067..", ".\x7f", ""}) {
    Call call = upload(sent);
    auto staged = source_file(call, "sourcePath");
    ASSERT_FALSE(staged) << sent;
    EXPECT_EQ(staged.error().value, Json({{"message", "Der Dateiname ist ungültig."}})) << sent;
  }
}

TEST_F(CallFileTest, TheSweepTakesWhatNoRunningCallHolds) {
  Call call = upload("laufend.ics");
  auto running = source_file(call, "sourcePath");
  ASSERT_TRUE(running);
  // What a killed process left: a folder nobody holds, with the clear-text copy in it.
  fs::create_directories(uploads() / "k1lled");
  std::ofstream(uploads() / "k1lled" / "Kontoauszug.csv") << "IBAN;Betrag";
  // One whose lock another process holds now (another descriptor stands for it).
  fs::create_directories(uploads() / "0thers");
  auto others = base::FileLock::take(uploads() / "0thers", base::FileLock::Mode::exclusive);
  ASSERT_TRUE(others);

  EXPECT_EQ(sweep_stale_uploads(profile.data_dir()), 1u);
  EXPECT_FALSE(fs::exists(uploads() / "k1lled"));
  EXPECT_TRUE(fs::exists(uploads() / "0thers"));
  EXPECT_TRUE(fs::exists(running->path()));
  EXPECT_EQ(sweep_stale_uploads(profile.data_dir() / "nirgends"), 0u);
}

}  // namespace
}  // namespace mirevast::commands
