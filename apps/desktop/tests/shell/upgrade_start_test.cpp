// A start that upgrades a profile of the previous release with many passages, in serve mode: a
// second start meanwhile says that the running program brings its database up to date and waits,
// then hands over to it; nothing of the profile is lost.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "runtime/identity.hpp"
#include "support/previous_release_profile.hpp"
#include "support/serve_process.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;

TEST(UpgradeStart, ASecondStartMeanwhileSaysThatTheDatabaseIsBroughtUpToDate) {
  TempProfile profile;
  const std::string service =
      std::string(runtime::kAppIdentifier) + "." + profile.credential_scope_suffix();
  const auto before = make_previous_release_profile(profile.data_dir(), service, 20'000);

  // The second start comes once the first holds the profile and is in its upgrade; each is
  // started by a thread that lives as long as it runs.
  auto second = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(3s);
    return run_program_keeping_stderr(profile, {"--serve", "--port", "0"});
  });
  const auto started = std::chrono::steady_clock::now();
  const ServeProcess first(profile);
  EXPECT_GT(std::chrono::steady_clock::now() - started, 4s) << "the upgrade was over at once";
  ASSERT_EQ(second.wait_for(30s), std::future_status::ready) << "the second start still waits";
  const ProgramResult handed = second.get();
  EXPECT_EQ(handed.exit_code, 0) << handed.err;
  EXPECT_NE(handed.err.find("noch nicht fertig: Mirevast bringt seine Datenbank auf den neuen "
                            "Stand"),
            std::string::npos)
      << handed.err;
  EXPECT_NE(handed.out.find(first.address()), std::string::npos) << handed.out;

  wait_until_answering(first);
  const auto after = read_back_profile(profile.data_dir(), service, before.rare_word);
  EXPECT_EQ(after.passages, before.passages);
  EXPECT_EQ(after.leads, before.leads);
  EXPECT_EQ(after.bank_rows, before.bank_rows);
  EXPECT_EQ(after.rare_word_passages, before.rare_word_passages);
}

}  // namespace
}  // namespace mirevast::testing
