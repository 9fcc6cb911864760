// The built programs against the TLS feed double: only the development program trusts the
// tests' authority, and no log of either holds the feed's secret path.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/json.hpp"
#include "support/feed_server.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::calendar {
namespace {

namespace fs = std::filesystem;
using mirevast::testing::Program;

// Joins the bytes of the log files below the profile's log directory. A program that wrote no logs
// yields an empty text, which then simply contains no secret.
std::string logs_of(const mirevast::testing::TempProfile& profile) {
  std::string text;
  if (!fs::exists(profile.log_dir())) {
    return text;
  }
  for (const auto& entry : fs::recursive_directory_iterator(profile.log_dir())) {
    std::ifstream in(entry.path(), std::ios::binary);
    text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return text;
}

TEST(CalendarPrograms, OnlyTheDevelopmentProgramTrustsTheTestAuthority) {
  mirevast::testing::FeedServer feeds;
  // The feed holds one event, which is why a successful subscription reports lastAdded as 1.
  feeds.answer("/private-4f9c2e71d0/basic.ics",
               {.body = mirevast::testing::feed_calendar({"a|20240501T090000Z|Eins"})});
  const std::string arguments =
      Json{{"name", "Arbeit"}, {"url", feeds.url("/private-4f9c2e71d0/basic.ics")}}.dump();
  struct Case {
    Program program;
    bool trusted;
  };
  for (const Case& c : {Case{Program::shipped, false}, Case{Program::development, true}}) {
    // Each program gets a fresh profile, so neither a subscription nor a log carries over from the
    // run before.
    mirevast::testing::TempProfile profile(c.program);
    // Set for both programs, so the differing results come from whether a program honours the
    // variable, not from whether it was given.
    profile.set_variable("MIREVAST_TEST_CA_FILE", feeds.ca_file().string());
    const auto result = run_program(profile, {"call", "add_calendar_subscription", arguments});
    if (c.trusted) {
      EXPECT_EQ(result.exit_code, 0) << result.out;
      EXPECT_NE(result.out.find("\"lastAdded\":1"), std::string::npos) << result.out;
    } else {
      EXPECT_NE(result.exit_code, 0) << result.out;
      EXPECT_NE(result.out.find("Der Kalender ist nicht erreichbar (TLS-Fehler)."),
                std::string::npos)
          << result.out;
    }
    // Checked after the success and after the TLS failure, since an error message could carry the
    // address into a log as easily as a normal one.
    EXPECT_EQ(logs_of(profile).find("private-4f9c2e71d0"), std::string::npos);
  }
}

}  // namespace
}  // namespace mirevast::calendar
