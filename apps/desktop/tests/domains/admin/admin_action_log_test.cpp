// The running program's log for a refused administration action: the reference the user reads
// is the correlation id of the "admin action started" and "admin action failed" lines, and the
// action's parameters stay out of the log.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "domains/admin/admin_fixture.hpp"
#include "logging/log_file_sink.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::admin {
namespace {

// Runs the real program on a scripted session of saving settings, signing in, one administration
// action and signing out, against a loopback backend that refuses the action. The reference in the
// printed error is then looked up in the program's log file. That ties three places together: the
// message the user sees, the start line and the failure line.
constexpr const char* kPassword = "passwort-operator";
// Sent as the action's reasonNote and distinctive enough that a hit in the log can only come from
// that parameter.
constexpr const char* kNote = "Notiz-nie-im-Log";

TEST(AdminActionLog, TheFailedActionsReferenceIsTheLoggedCorrelationId) {
  // The program signs in with its real keyring, which needs a session bus; without one the test is
  // skipped instead of failing.
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    GTEST_SKIP() << "no D-Bus session bus; run the tests through scripts/with-keyring";
  }
  testing::HostedBackend backend;
  testing::AdminFunctions admin{backend};
  backend.add_user({.email = kOperator, .password = kPassword});
  // A 409 with a reason makes the client answer "Aktion abgelehnt: x", the text expected further
  // down.
  admin.set_reply("emergency-disconnect", 409, R"({"reason":"x"})");

  testing::TempProfile profile;
  const Json settings{{"cloudSettings",
                       {{"enabled", true},
                        {"supabaseUrl", backend.url()},
                        {"supabaseAnonKey", backend.publishable_key()},
                        {"functionsBaseUrl", backend.functions_url()}}}};
  const Json disconnect{
      {"userId", "u1"}, {"reasonCode", "breach"}, {"reasonNote", kNote}, {"confirmation", "c"}};
  const auto script = profile.root() / "calls.txt";
  // One command per line, its name followed by its JSON arguments. Settings come before the login,
  // and the login before the action that needs it. The temporary stream closes at the end of this
  // statement, so the file is complete before the program reads it.
  std::ofstream(script) << "save_cloud_settings " << settings.dump() << "\n"
                        << "mirevast_login "
                        << Json{{"email", kOperator}, {"password", kPassword}}.dump() << "\n"
                        << "admin_emergency_disconnect " << disconnect.dump() << "\n"
                        << "cloud_logout\n";
  const auto result = testing::run_program(profile, {"call", "--script", script.string()});

  std::smatch answer;
  ASSERT_TRUE(std::regex_search(result.out, answer,
                                std::regex(R"(error admin_emergency_disconnect (\{.*\}))")))
      << result.out;
  // Kept in a named string because the match results below point into it.
  const std::string message = Json::parse(answer[1].str())["message"];
  std::smatch reference;
  // The whole message must match, so nothing may follow the reference: "MV-" and 16 lower-case hex
  // digits, of which the digits alone are the id.
  ASSERT_TRUE(std::regex_match(message, reference,
                               std::regex(R"(^Aktion abgelehnt: x \(MV-([0-9a-f]{16})\)$)")))
      << message;
  const std::string id = reference[1];

  const std::string log =
      read_file(profile.log_dir() / logging::log_file_name(std::chrono::system_clock::now()));
  std::istringstream lines(log);
  std::vector<std::string> started, failed;
  for (std::string line; std::getline(lines, line);) {
    // Checked on every line of the log, not just on those of the action.
    EXPECT_EQ(line.find(kNote), std::string::npos) << line;
    if (line.find("admin action started") != std::string::npos) {
      started.push_back(line);
    }
    if (line.find("admin action failed") != std::string::npos) {
      failed.push_back(line);
    }
  }
  // Exactly one line of each kind, so the id can't have been taken from some other action.
  ASSERT_EQ(started.size(), 1u) << log;
  ASSERT_EQ(failed.size(), 1u) << log;
  EXPECT_NE(started[0].find(" INFO "), std::string::npos) << started[0];
  EXPECT_NE(started[0].find("correlation_id=" + id + " operation=emergency-disconnect"),
            std::string::npos)
      << started[0];
  EXPECT_NE(failed[0].find(" ERROR "), std::string::npos) << failed[0];
  // The id is in the failure line twice, once in the enclosing flow and once among the line's own
  // fields.
  EXPECT_NE(failed[0].find("flow{flow=admin_action correlation_id=" + id + "}"), std::string::npos)
      << failed[0];
  EXPECT_NE(failed[0].find("correlation_id=" + id + " operation=emergency-disconnect"),
            std::string::npos)
      << failed[0];
  EXPECT_NE(failed[0].find("Aktion abgelehnt: x"), std::string::npos) << failed[0];
  // The refused action reached the service once and was not sent again.
  EXPECT_EQ(admin.received("emergency-disconnect").size(), 1u);
}

}  // namespace
}  // namespace mirevast::admin
