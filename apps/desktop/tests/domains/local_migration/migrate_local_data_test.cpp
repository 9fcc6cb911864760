// Moving local data into the cloud account against the loopback backend: the six kinds with
// their counts, the exact create requests, duplicate listings that keep a repeated move from
// creating rows twice, rows out of bounds left behind, a failed listing that creates nothing of its
// kind, the refusals before anything is read, one move at a time, and a session renewed in the
// middle of a move.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "domains/local_migration/local_migration_error.hpp"
#include "local_migration_fixture.hpp"

namespace mirevast::local_migration {
namespace {

using namespace std::chrono_literals;
using Migration = LocalMigrationTest;

// Starts from all of kLocalRows plus one payout already in the cloud, so the numbers in the tests
// derive from two confirmed memories, two subscriptions, three local payouts of which one is a
// duplicate, and two leads. No session is stored here; a test that needs an account calls
// store_session_of itself.
class MoveTest : public Migration {
 protected:
  // The base SetUp comes first because it prepares the database and the backend tables written to
  // below. A skip raised there only leaves the base function, so it is checked again before
  // touching either.
  void SetUp() override {
    Migration::SetUp();
    if (IsSkipped()) {
      return;
    }
    live.exec(kLocalRows);
    // The cloud already holds the January payout, in another currency.
    backend.execute(
        "INSERT INTO payouts (id, organization_id, occurred_on, amount_cents, currency, "
        "description) VALUES ('p-old', 'o1', '2026-01-01', 700, 'USD', 'Kleinkram')");
  }

  // Counts what the backend really holds for o1, independent of what the report claims. The table
  // name is pasted into the SQL, so pass only fixed names.
  std::int64_t cloud_rows(const std::string& table) {
    return backend.query("SELECT count(*) AS n FROM " + table + " WHERE organization_id = 'o1'")
        .at(0)
        .at("n")
        .get<std::int64_t>();
  }
};

// Three local payouts become 2 moved and 1 skipped: the January one matches p-old in day, amount
// and description, and the differing currency (EUR against USD) does not make it a new payout. The
// pending memory and the unattributed payout appear in no count at all.
TEST_F(MoveTest, CopiesEveryKindAndLeavesTheLocalRowsAsTheyWere) {
  store_session_of(kOlga);
  // Both snapshots must be taken before the move, since they are compared with the state after it
  // at the end of the test.
  const std::string before = local_tables();
  const Json detected = commands.call("detect_local_data_for_migration");

  EXPECT_EQ(commands.text("migrate_local_data_to_cloud"),
            R"({"memoriesMigrated":2,"memoriesFailed":0,"communicationProfileMigrated":true,)"
            R"("shopConnectionMigrated":true,"customerSubscriptionsMigrated":2,)"
            R"("customerSubscriptionsSkippedDuplicate":0,"customerSubscriptionsFailed":0,)"
            R"("payoutsMigrated":2,"payoutsSkippedDuplicate":1,"payoutsFailed":0,)"
            R"("leadsMigrated":2,"leadsFailed":0})");

  const auto payouts = requests_to("POST", "/rest/v1/rpc/create_payout");
  // The size is asserted, not just expected, because the elements are indexed right after.
  ASSERT_EQ(payouts.size(), 2u);
  // Parsed JSON is compared, so member order is free but an extra or missing member fails. The
  // March payout is a draft with invoice 5 locally; neither its status nor its invoice is sent.
  EXPECT_EQ(nlohmann::json::parse(payouts[0].body), nlohmann::json::parse(R"({
      "org_id": "o1", "p_occurred_on": "2026-03-01", "p_amount_cents": 12000,
      "p_currency": "EUR", "p_customer_reference": "K-7", "p_description": "Beratung",
      "p_agent_operation_id": null})"));
  EXPECT_EQ(nlohmann::json::parse(payouts[1].body), nlohmann::json::parse(R"({
      "org_id": "o1", "p_occurred_on": "2026-02-01", "p_amount_cents": 5000,
      "p_currency": "EUR", "p_customer_reference": null, "p_description": "Workshop",
      "p_agent_operation_id": null})"));
  // Only the newest shop connection travels; the leads by rating, highest first.
  const auto shops = requests_to("POST", "/rest/v1/rpc/upsert_commerce_shop_connection");
  ASSERT_EQ(shops.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(shops[0].body)["p_shop_domain"], "neu.example");
  const auto leads = requests_to("POST", "/rest/v1/rpc/create_networking_lead");
  ASSERT_EQ(leads.size(), 2u);
  // Udo with 80 was inserted after Uwe with 40, so insertion order would put 40 here.
  EXPECT_EQ(nlohmann::json::parse(leads[0].body)["p_initial_score"], 80);
  const auto profiles = requests_to("POST", "/rest/v1/communication_profiles");
  ASSERT_EQ(profiles.size(), 1u);
  const auto profile = nlohmann::json::parse(profiles[0].body);
  EXPECT_EQ(profile["tone"], "warm");
  // Locally this profile has confidence 0.3 and source 'inferred'; the move raises it to a full,
  // explicit statement instead of copying both values.
  EXPECT_EQ(profile["confidence"], 1.0);
  EXPECT_EQ(profile["source"], "explicit");

  EXPECT_EQ(local_tables(), before);
  EXPECT_EQ(commands.call("detect_local_data_for_migration"), detected);
}

// The first move fills the cloud, the second has to recognise its own rows through the listings.
// Row counts and request logs are both checked: the counts show that nothing was added, the logs
// that no create was even attempted.
TEST_F(MoveTest, ASecondMoveCreatesNoPayoutSubscriptionOrMemoryAgain) {
  store_session_of(kOlga);
  commands.call("migrate_local_data_to_cloud");
  const std::int64_t payouts = cloud_rows("payouts");
  const std::int64_t subscriptions = cloud_rows("commerce_customer_subscriptions");
  const std::int64_t memories = cloud_rows("memories");
  // Without this the creates of the first move would still be in the log and the checks for empty
  // request lists would fail.
  backend.clear_requests();

  const Json again = commands.call("migrate_local_data_to_cloud");
  // The report has no duplicate count for memories, so ones already in the cloud are reported as
  // migrated: 2 here, although no create was sent.
  EXPECT_EQ(again["memoriesMigrated"], 2);
  EXPECT_EQ(again["memoriesFailed"], 0);
  EXPECT_EQ(again["customerSubscriptionsSkippedDuplicate"], 2);
  EXPECT_EQ(again["customerSubscriptionsMigrated"], 0);
  // Two payouts from the first move plus the January one that was there from the start.
  EXPECT_EQ(again["payoutsSkippedDuplicate"], 3);
  EXPECT_EQ(again["payoutsMigrated"], 0);
  EXPECT_TRUE(requests_to("POST", "/functions/v1/memory").empty());
  EXPECT_TRUE(requests_to("POST", "/rest/v1/rpc/create_payout").empty());
  EXPECT_TRUE(requests_to("POST", "/rest/v1/rpc/create_commerce_customer_subscription").empty());
  EXPECT_EQ(cloud_rows("payouts"), payouts);
  EXPECT_EQ(cloud_rows("commerce_customer_subscriptions"), subscriptions);
  EXPECT_EQ(cloud_rows("memories"), memories);
}

// Without a listing a duplicate cannot be told from a new row, so every row of that kind is
// counted failed rather than risked. That includes the January payout, which a working listing
// would have skipped: 3 failed, 0 skipped.
TEST_F(MoveTest, AFailedListingCreatesNothingOfItsKind) {
  store_session_of(kOlga);
  for (const char* listing :
       {"/rest/v1/memories", "/rest/v1/commerce_customer_subscriptions", "/rest/v1/payouts"}) {
    // The fault applies to GET only, so creates would still be answered; the empty POST lists
    // below therefore show that the move held them back itself.
    backend.add_fault({.method = "GET", .path_prefix = listing, .status = 500, .body = "kaputt"});
  }
  const Json report = commands.call("migrate_local_data_to_cloud");
  EXPECT_EQ(report["memoriesMigrated"], 0);
  EXPECT_EQ(report["memoriesFailed"], 2);
  EXPECT_EQ(report["customerSubscriptionsMigrated"], 0);
  EXPECT_EQ(report["customerSubscriptionsFailed"], 2);
  EXPECT_EQ(report["payoutsMigrated"], 0);
  EXPECT_EQ(report["payoutsSkippedDuplicate"], 0);
  EXPECT_EQ(report["payoutsFailed"], 3);
  EXPECT_TRUE(requests_to("POST", "/functions/v1/memory").empty());
  EXPECT_TRUE(requests_to("POST", "/rest/v1/rpc/create_payout").empty());
  EXPECT_TRUE(requests_to("POST", "/rest/v1/rpc/create_commerce_customer_subscription").empty());
  // The kinds without a listing go on.
  EXPECT_EQ(report["communicationProfileMigrated"], true);
  EXPECT_EQ(report["shopConnectionMigrated"], true);
  EXPECT_EQ(report["leadsMigrated"], 2);
}

// Adds five unacceptable rows to the usual ones: an amount at the top of the 64-bit range, a 30
// February, a malformed currency, an interval with a line break and a negative amount. The good
// rows must give the same counts as in a plain move, so one bad row neither stops its kind nor
// hides a duplicate.
TEST_F(MoveTest, RowsOutOfTheCloudsBoundsStayBehindAndTheRestMoves) {
  store_session_of(kOlga);
  // Written before the device bounded payouts and subscriptions: an interval of two lines, a
  // negative amount.
  live.exec(
      "INSERT INTO payouts (organization_id, scope, occurred_on, amount_cents, currency, "
      "description, status) VALUES (1, 'local', '2026-04-01', 9223372036854775807, 'EUR', "
      "'Riesig', 'confirmed'), (1, 'local', '2026-02-30', 100, 'EUR', 'Unmöglich', 'confirmed'), "
      "(1, 'local', '2026-04-02', 100, 'eur€', 'Währung', 'confirmed');"
      "INSERT INTO subscriptions (organization_id, scope, customer_name, plan_name, "
      "amount_cents, interval, started_at) VALUES (1, 'local', 'Max', 'Stunde', 900, "
      "'jede' || char(10) || 'Stunde', '2026-01-03'), (1, 'local', 'Mia', 'Pro', -1, 'monthly', "
      "'2026-01-04');");
  const Json report = commands.call("migrate_local_data_to_cloud");
  EXPECT_EQ(report["payoutsMigrated"], 2) << report;
  EXPECT_EQ(report["payoutsSkippedDuplicate"], 1);
  EXPECT_EQ(report["payoutsFailed"], 3);
  EXPECT_EQ(report["customerSubscriptionsMigrated"], 2);
  EXPECT_EQ(report["customerSubscriptionsFailed"], 2);
  // Two creates for each kind, as many as were migrated: the bad rows are turned away before a
  // request is made, not by an answer of the backend.
  EXPECT_EQ(requests_to("POST", "/rest/v1/rpc/create_payout").size(), 2u);
  EXPECT_EQ(requests_to("POST", "/rest/v1/rpc/create_commerce_customer_subscription").size(), 2u);
  // Looks in the backend itself for the huge amount, across all organisations.
  EXPECT_EQ(backend.query("SELECT count(*) AS n FROM payouts WHERE amount_cents > 100000000")
                .at(0)
                .at("n"),
            0);
}

// No session is stored, and the exact text distinguishes the two outcomes: the sign-in message can
// only appear if that check runs before the first read of the renamed table.
TEST_F(MoveTest, SignedOutIsRefusedBeforeAnythingIsRead) {
  // A read of the local memories would now fail with the database text.
  live.exec("ALTER TABLE memories RENAME TO memories_elsewhere");
  EXPECT_EQ(commands.text("migrate_local_data_to_cloud"),
            R"({"message":"Bitte melde dich an, um Mirevast zu nutzen."})");
  EXPECT_TRUE(backend.requests().empty());
}

// A null message in the table stands for the text that cloud::describe gives for a missing unique
// organisation. Nina is signed in but a member of none, so she gets that one; Olga has an
// organisation but no configured address.
TEST_F(MoveTest, AnAccountWithoutItsOrganisationFailsTheCommand) {
  struct Case {
    const char* email;
    bool configured;
    const char* message;
  };
  const Case cases[] = {
      {kNina, true, nullptr},
      // Without a cloud address the stored session belongs to no backend: nobody is signed in.
      {kOlga, false, "Bitte melde dich an, um Mirevast zu nutzen."},
  };
  for (const Case& c : cases) {
    // A blank address counts as not configured. The settings are written before the session, so
    // the session is stored under the settings of the same case.
    point_settings_at(c.configured ? backend.url() : " ", backend.publishable_key());
    store_session_of(c.email);
    // Drops what the preparation of this case and the previous case logged, so the loop below
    // judges only the command's own requests.
    backend.clear_requests();
    const Json failure = commands.call("migrate_local_data_to_cloud");
    ASSERT_TRUE(failure.contains("message")) << failure.dump();
    if (c.message != nullptr) {
      EXPECT_EQ(failure["message"], c.message);
    } else {
      EXPECT_EQ(failure["message"],
                cloud::describe({cloud::CloudError::Kind::no_unique_organization, {}}));
    }
    // Looking up the organisation may read, but a refused move must not have written anything.
    for (const auto& request : backend.requests()) {
      EXPECT_EQ(request.method, "GET") << request.target;
    }
  }
}

// The first move is held inside its memory listing for 1.5 s while the main thread starts another.
// An answer within 1 s with the already-running text shows that the second call neither queues
// behind the first nor does any work.
TEST_F(MoveTest, ASecondMoveWhileOneRunsIsAnsweredAtOnce) {
  store_session_of(kOlga);
  // Limited to one use, so the third move at the end of the test is not slowed down as well.
  backend.add_fault({.method = "GET",
                     .path_prefix = "/rest/v1/memories",
                     .action = testing::FaultAction::delay,
                     .delay = 1500ms,
                     .times = 1});
  Json first;
  // The thread writes into first by reference; it may be read only after join.
  std::thread running([&] { first = commands.call("migrate_local_data_to_cloud"); });
  // Waiting for the listing to show up in the log guarantees that the first move is under way,
  // where a fixed sleep would be a guess. The deadline keeps the test from hanging if the request
  // never comes.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (requests_to("GET", "/rest/v1/memories").empty() &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  const auto asked = std::chrono::steady_clock::now();
  // These stay EXPECT on purpose: an ASSERT would return with the thread still joinable, and
  // destroying it then ends the whole process.
  EXPECT_EQ(commands.call("migrate_local_data_to_cloud")["message"], kAlreadyRunningText);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);
  running.join();
  EXPECT_EQ(first["payoutsMigrated"], 2);
  // Once it is over, the next move may start.
  EXPECT_EQ(commands.call("migrate_local_data_to_cloud")["payoutsSkippedDuplicate"], 3);
}

// The token is fresh when the move begins and becomes due while the listing is delayed: 32 s minus
// the 30 s margin is 2 s, and the delay lasts 3 s. Writes after that listing must therefore check
// the session again instead of reusing the token taken at the start.
TEST_F(MoveTest, ATokenThatFallsDueDuringTheMoveIsRenewedForTheLaterWrites) {
  // Due for renewal (30 s before its end) about two seconds after the start.
  backend.set_access_token_lifetime(32s);
  const cloud::CloudSession first = store_session_of(kOlga);
  // The longer lifetime applies to the renewed token. With 32 s it would soon be due again, and
  // the count of exactly one renewal could no longer be relied on.
  backend.set_access_token_lifetime(1h);
  backend.add_fault({.method = "GET",
                     .path_prefix = "/rest/v1/memories",
                     .action = testing::FaultAction::delay,
                     .delay = 3s,
                     .times = 1});
  const Json report = commands.call("migrate_local_data_to_cloud");
  EXPECT_EQ(report["payoutsMigrated"], 2);
  EXPECT_EQ(report["leadsMigrated"], 2);
  int renewals = 0;
  for (const auto& request : backend.requests()) {
    // The comparison adds 1 for a match and 0 otherwise.
    renewals += request.target == "/auth/v1/token?grant_type=refresh_token";
  }
  EXPECT_EQ(renewals, 1);
  const auto leads = requests_to("POST", "/rest/v1/rpc/create_networking_lead");
  ASSERT_FALSE(leads.empty());
  const std::string old_bearer = "Bearer " + std::string(first.access_token.view());
  // The leads are created after the delayed listing, so their last request must carry the new
  // token.
  EXPECT_NE(leads.back().header("Authorization"), old_bearer);
  // The renewed session must also have been saved: a token used only in memory would leave the old
  // one in the store for the next command.
  EXPECT_EQ(stored_session()->access_token.view(),
            leads.back().header("Authorization").substr(std::string_view("Bearer ").size()));
}

}  // namespace
}  // namespace mirevast::local_migration
