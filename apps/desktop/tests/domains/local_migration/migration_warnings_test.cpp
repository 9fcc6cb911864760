// The real program in call mode, its log read afterwards: with every create of the backend
// answered 500, each local row is counted failed and logged once at warning level.

#include <gtest/gtest.h>

#include <sstream>

#include "cloud/auth_client.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/session_store.hpp"
#include "db/statement.hpp"
#include "domains/memory/cloud/cloud_memory_error.hpp"
#include "local_migration_fixture.hpp"
#include "support/hosted/migration_routes.hpp"
#include "support/started_profile.hpp"

namespace mirevast::local_migration {
namespace {

// Warning lines that carry the message.
int warnings_with(const std::string& logs, const std::string& message) {
  // Level and message have to stand on the same line, and a line adds at most 1 however often it
  // contains the message. A message with a line break would never match, because the log is split
  // at line ends.
  int count = 0;
  std::istringstream lines(logs);
  for (std::string line; std::getline(lines, line);) {
    count += line.find(" WARN ") != std::string::npos && line.find(message) != std::string::npos;
  }
  return count;
}

// Does not use the fixture: a separate process needs its own profile, so backend, rows, settings
// and session are set up by hand before it starts.
TEST(MigrationWarnings, EveryRefusedCreateIsCountedAndLoggedOncePerRow) {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    GTEST_SKIP() << "no D-Bus session bus; scripts/test runs this against a private keyring";
  }
  testing::HostedBackend backend;
  backend.add_organization("o1", "Erste GmbH");
  backend.add_membership(backend.add_user({.email = kOlga, .password = "passwort-olga"}), "o1");
  testing::serve_migration_targets(backend);
  // The rpc prefix covers the creates of shop connections, subscriptions, payouts and leads;
  // memories and the profile have paths of their own. Only POST fails, so the duplicate listings
  // still work and each row gets as far as its create.
  for (const char* path : {"/rest/v1/rpc/", "/functions/v1/memory", "/rest/v1/communication_"}) {
    backend.add_fault({.method = "POST", .path_prefix = path, .status = 500, .body = "nein"});
  }

  testing::StartedProfile program;
  program.with_database([&](sqlite3* db) {
    ASSERT_TRUE(db::execute_script(db, kLocalRows));
    ASSERT_TRUE(cloud::store_cloud_settings(
        db, {true, backend.url(), backend.publishable_key(), backend.functions_url()}));
  });
  // The session is read from a token response of the backend as after a real sign-in, then saved
  // in the keyring of this profile, where the program finds it at start.
  auto session =
      cloud::parse_token_response(200, backend.session_for(kOlga).dump(), cloud::unix_now());
  ASSERT_TRUE(session && cloud::save_cloud_session(program.keyring(), *session));

  const auto result =
      testing::run_program(program.profile(), {"call", "migrate_local_data_to_cloud"});
  // Refused rows do not fail the command: it exits with 0 and the failures appear only in the
  // report.
  ASSERT_EQ(result.exit_code, 0) << result.out;
  // All three local payouts are counted failed and none skipped, since this backend starts without
  // the January payout that MoveTest adds.
  EXPECT_EQ(result.out,
            R"({"memoriesMigrated":0,"memoriesFailed":2,"communicationProfileMigrated":false,)"
            R"("shopConnectionMigrated":false,"customerSubscriptionsMigrated":0,)"
            R"("customerSubscriptionsSkippedDuplicate":0,"customerSubscriptionsFailed":2,)"
            R"("payoutsMigrated":0,"payoutsSkippedDuplicate":0,"payoutsFailed":3,)"
            R"("leadsMigrated":0,"leadsFailed":2})"
            "\n");

  // Read after the program has ended, so the log covers the whole move.
  const std::string logs = program.logs();
  const std::string refused = "unexpected response: nein";
  // The memory service names the refusal in its own words.
  const std::string memory_refused = memory::describe(memory::classify_cloud_error(500, "nein"));
  struct Expected {
    std::string message;
    int lines;
  };
  // Line counts follow the rows sent: 2 memories, 1 profile, 2 subscriptions, 3 payouts, 2 leads.
  // The shop connection gives one line although two are stored locally, because only the newest is
  // tried.
  const Expected expected[] = {
      {"local→cloud memory migration failed for one row, continuing: " + memory_refused, 2},
      {"local→cloud communication profile migration failed: " + refused, 1},
      {"local→cloud shop connection migration failed: " + refused, 1},
      {"local→cloud customer subscription migration failed for one row, continuing: " + refused, 2},
      {"local→cloud payout migration failed for one row, continuing: " + refused, 3},
      {"local→cloud lead migration failed for one row, continuing: " + refused, 2},
  };
  for (const Expected& e : expected) {
    EXPECT_EQ(warnings_with(logs, e.message), e.lines) << e.message << "\n" << logs;
  }
}

}  // namespace
}  // namespace mirevast::local_migration
