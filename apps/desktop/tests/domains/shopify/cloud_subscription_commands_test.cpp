// The cloud subscription and shop-connection commands through the dispatcher against the
// loopback hosted backend, signed in to organisation o1: the one function call each write is,
// a lost answer marked as possibly landed, lists and sums past the row cap, the refusals that
// send nothing, and the shop copy limited to the shop connected on this device.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domains/account/hosted_account_fixture.hpp"
#include "domains/shopify/subscription_input_args.hpp"
#include "support/hosted/commerce_functions.hpp"
#include "support/live_commands_test.hpp"

namespace mirevast::shopify {
namespace {

class CloudSubscriptionCommandsTest : public account::HostedAccountTest {
 protected:
  void SetUp() override {
    HostedAccountTest::SetUp();
    // The base class may skip the test; its skip returns only from its own SetUp, so this one has
    // to stop by itself.
    if (IsSkipped()) {
      return;
    }
    testing::serve_commerce_subscriptions(backend);
    // Each test begins signed in as Olga, a member of organisation o1; tests that need another
    // user or none change that themselves.
    sign_in(account::kOlga);
  }

  Json call(std::string_view name, Json args = Json::object()) {
    return commands.call(name, std::move(args));
  }

  // Every request but the organisation lookup, as "METHOD target".
  std::vector<std::string> commerce_requests() {
    // The organisation lookup is left out because it may run before a command's own request and
    // would blur the count of calls a command makes.
    std::vector<std::string> seen;
    for (const auto& request : backend.requests()) {
      if (request.path() != "/rest/v1/organization_members") {
        seen.push_back(request.method + " " + request.target);
      }
    }
    return seen;
  }

  // Writes straight into the backend's table and not through its functions, so a test can store
  // values such as the interval "weekly" or the status "Active" that the sums must cope with.
  void add_hosted_subscription(const std::string& id, std::int64_t cents,
                               const std::string& interval, const std::string& status = "active") {
    backend.query(
        "INSERT INTO commerce_customer_subscriptions (id, organization_id, customer_name, "
        "plan_name, amount_cents, currency, interval, status, started_at) VALUES (?, 'o1', 'K', "
        "'P', ?, 'EUR', ?, ?, '2025-01-01')",
        {id, cents, interval, status});
  }

  // A connection as this device stores it. The scope 'cloud:o1' ties the local row to the hosted
  // organisation that the tests are signed in to.
  void connect_locally(const std::string& domain) {
    live.exec(
        "INSERT INTO shopify_connections (organization_id, account_scope, shop_domain, "
        "client_id, scope) VALUES (1, 'cloud:o1', '" +
        domain + "', 'c-1', 'read_orders')");
  }
};

TEST_F(CloudSubscriptionCommandsTest, EachWriteIsOneCallOfTheOrganisationsFunction) {
  // Only the amount is given; the rest of the values, such as customer "A" and plan "Pro", come
  // from the helper and appear in the body checked below.
  Json args = new_subscription({{"amountCents", 500}});
  const Json created = call("create_cloud_customer_subscription", args);
  ASSERT_TRUE(created.contains("id")) << created.dump();
  // The complete body is fixed, including the customer's absent e-mail address, which is sent as
  // an explicit null.
  EXPECT_EQ(backend.requests().back().body,
            R"({"org_id":"o1","p_customer_name":"A","p_customer_email":null,)"
            R"("p_plan_name":"Pro","p_amount_cents":500,"p_currency":"EUR",)"
            R"("p_interval":"monthly","p_started_at":"2025-01-01"})");
  // The id and the time of creation are known only from the answer, so they are copied from it;
  // the other values are compared with fixed ones.
  Json expected = {{"id", created["id"]},
                   {"customerName", "A"},
                   {"customerEmail", nullptr},
                   {"planName", "Pro"},
                   {"amountCents", 500},
                   {"currency", "EUR"},
                   {"interval", "monthly"},
                   {"status", "active"},
                   {"source", "manual"},
                   {"startedAt", "2025-01-01"},
                   {"createdAt", created["createdAt"]}};
  EXPECT_EQ(created, expected);

  const Json paused = call("set_cloud_customer_subscription_status",
                           {{"subscriptionId", created["id"]}, {"status", "paused"}});
  // Nothing but the status may differ between the created and the paused subscription, and the
  // list has to show the same object.
  expected["status"] = "paused";
  EXPECT_EQ(paused, expected);
  EXPECT_EQ(call("list_cloud_customer_subscriptions"), Json::array({expected}));

  EXPECT_EQ(call("delete_cloud_customer_subscription", {{"subscriptionId", created["id"]}}),
            Json(nullptr));
  EXPECT_EQ(call("list_cloud_customer_subscriptions"), Json::array());
  // One request each for create, pause, list, delete and list again makes five; a second request
  // behind any of them would show here.
  EXPECT_EQ(commerce_requests().size(), 5u);
}

TEST_F(CloudSubscriptionCommandsTest, ValuesOutOfBoundsNeverReachTheBackend) {
  // Each case spoils one value of an otherwise valid subscription: the largest 64-bit amount, an
  // interval with a line break, a year of five digits, a currency with a foreign sign, and an
  // address of more than 1 MiB.
  for (const Json& values :
       {Json{{"amountCents", 9'223'372'036'854'775'807LL}}, Json{{"interval", "weekly\n"}},
        Json{{"startedAt", "99999-01-01"}}, Json{{"currency", "eur€"}},
        Json{{"customerEmail", std::string(1024 * 1024, 'a') + "@b.de"}}}) {
    EXPECT_TRUE(
        call("create_cloud_customer_subscription", new_subscription(values)).contains("message"))
        << values.dump().substr(0, 60);
  }
  EXPECT_TRUE(call("set_cloud_customer_subscription_status",
                   {{"subscriptionId", "s1"}, {"status", std::string(1024 * 1024, 's')}})
                  .contains("message"));
  // Every value above was refused on this device, before any request for a subscription was sent.
  EXPECT_EQ(commerce_requests().size(), 0u);
}

TEST_F(CloudSubscriptionCommandsTest, ALostAnswerSaysTheWriteMayHaveLanded) {
  // The backend carries the write out and then cuts the connection, so the program cannot tell
  // whether it happened. The fault works once, which leaves the list below undisturbed.
  backend.add_fault({.method = "POST",
                     .path_prefix = "/rest/v1/rpc/create_commerce_customer_subscription",
                     .action = testing::FaultAction::serve_then_cut,
                     .times = 1});
  const Json lost = call("create_cloud_customer_subscription", new_subscription());
  // A default for the code lets a missing one fail as a plain comparison, with the answer printed.
  EXPECT_EQ(lost.value("code", ""), "unconfirmed_write") << lost.dump();
  // The subscription does exist, which is why the answer must not read like an ordinary failure: a
  // user who simply tried again would create a second one.
  EXPECT_EQ(call("list_cloud_customer_subscriptions").size(), 1u);

  // Here an answer does arrive, with status 500, so the result is an ordinary refusal and not an
  // unconfirmed write. The unknown id "x" plays no part, since the fault answers in place of the
  // function.
  backend.add_fault({.method = "POST",
                     .path_prefix = "/rest/v1/rpc/set_commerce_customer_subscription_status",
                     .status = 500,
                     .body = "kaputt",
                     .times = 1});
  const Json refused = call("set_cloud_customer_subscription_status",
                            {{"subscriptionId", "x"}, {"status", "paused"}});
  EXPECT_EQ(refused, testing::message_of("Unerwartete Antwort vom Cloud-Dienst."));
}

TEST_F(CloudSubscriptionCommandsTest, ListsAndSumsReadPastTheRowCap) {
  for (int i = 0; i < 1200; ++i) {
    // Starting at 10000 gives every id five digits, so their order as text is also their order as
    // numbers, from s10000 to s11199.
    add_hosted_subscription("s" + std::to_string(10000 + i), 1, "monthly");
  }
  // No single answer may now hold more than 1000 rows, so both commands have to read on for the
  // remaining 200; stopping after the first answer would give 1000.
  backend.set_max_rows(1000);
  EXPECT_EQ(call("list_cloud_customer_subscriptions").size(), 1200u);
  EXPECT_EQ(call("monthly_recurring_revenue_cloud"), 1200);
}

TEST_F(CloudSubscriptionCommandsTest, TheCloudSumCountsExactlyActiveMonthlyAndYearly) {
  add_hosted_subscription("a", 4990, "monthly");
  add_hosted_subscription("b", 10000, "yearly");
  add_hosted_subscription("c", 999, "monthly", "Active");
  add_hosted_subscription("d", 500, "weekly");
  add_hosted_subscription("e", -1000, "yearly");
  // Monthly amounts count in full and yearly ones as a twelfth: 4990 + (10000 - 1000) / 12 = 4990
  // + 750 = 5740. The status "Active" with a capital letter and the weekly interval add nothing,
  // while the negative yearly amount is taken off.
  EXPECT_EQ(call("monthly_recurring_revenue_cloud"), 5740);

  // The rows above belong to o1, so Otto's sum is 0 and his attempt to cancel one of them must not
  // succeed.
  sign_in(account::kOtto);
  EXPECT_EQ(call("monthly_recurring_revenue_cloud"), 0);
  const Json foreign = call("set_cloud_customer_subscription_status",
                            {{"subscriptionId", "a"}, {"status", "cancelled"}});
  EXPECT_FALSE(foreign.contains("id")) << foreign.dump();
  // Asks the backend's table directly, so the check does not depend on what Otto or Olga may see
  // through the commands.
  EXPECT_EQ(backend.query(
                "SELECT status FROM commerce_customer_subscriptions WHERE id = 'a'")[0]["status"],
            "active");
}

TEST_F(CloudSubscriptionCommandsTest, SignedOutWritesAreRefusedAndReadsAnswerNull) {
  // The session is taken out of the keyring directly, so no sign-out command sends requests of its
  // own.
  ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
  backend.clear_requests();
  const Json sign_in_first = testing::message_of("Bitte melde dich an, um Mirevast zu nutzen.");
  EXPECT_EQ(call("create_cloud_customer_subscription", new_subscription()), sign_in_first);
  EXPECT_EQ(call("delete_cloud_customer_subscription", {{"subscriptionId", "a"}}), sign_in_first);
  EXPECT_EQ(call("disconnect_cloud_shop"), sign_in_first);
  EXPECT_EQ(call("sync_shop_connection_to_cloud",
                 {{"shopDomain", "laden.myshopify.com"}, {"clientId", "c"}, {"scope", "s"}}),
            sign_in_first);
  // Reads answer null instead of a refusal, and null is not an empty result: signed in, the same
  // commands give an empty list or the sum 0.
  EXPECT_EQ(call("list_cloud_customer_subscriptions"), Json(nullptr));
  EXPECT_EQ(call("monthly_recurring_revenue_cloud"), Json(nullptr));
  EXPECT_EQ(call("get_cloud_shop_connection"), Json(nullptr));
  // This counts every request, the organisation lookup included: without a session nothing is sent
  // at all.
  EXPECT_EQ(backend.requests().size(), 0u);
}

TEST_F(CloudSubscriptionCommandsTest, OnlyTheShopConnectedHereIsCopiedToTheCloud) {
  const Json sync = {
      {"shopDomain", "laden.myshopify.com"}, {"clientId", "c-1"}, {"scope", "read_orders"}};
  // Forgets the requests made while signing in, so the later comparison sees only those of the
  // copy command.
  backend.clear_requests();
  EXPECT_EQ(call("sync_shop_connection_to_cloud", sync),
            testing::message_of("Kein Shopify-Shop verbunden."));
  // Some shop is connected now, but not the one named in the call, and that has a text of its own.
  connect_locally("anderer.myshopify.com");
  EXPECT_EQ(call("sync_shop_connection_to_cloud", sync),
            testing::message_of("Dieser Shop ist auf diesem Gerät nicht verbunden."));
  // The list leaves out the organisation lookup, so this states only that no request for the shop
  // connection was sent.
  EXPECT_EQ(commerce_requests(), std::vector<std::string>{});

  // The domain, client id and scope of this row agree with those in the call; the row of the other
  // shop stays in the table and does not stand in the way.
  connect_locally("laden.myshopify.com");
  const Json stored = call("sync_shop_connection_to_cloud", sync);
  ASSERT_TRUE(stored.contains("id")) << stored.dump();
  EXPECT_EQ(stored["shopDomain"], "laden.myshopify.com");
  // The call carries no shop name, so the stored connection has none.
  EXPECT_EQ(stored["shopName"], nullptr);
  EXPECT_EQ(call("get_cloud_shop_connection"), stored);

  backend.clear_requests();
  EXPECT_EQ(call("disconnect_cloud_shop"), Json(nullptr));
  // The request names only the organisation and no shop.
  EXPECT_EQ(backend.requests().back().body, R"({"org_id":"o1"})");
  EXPECT_EQ(call("get_cloud_shop_connection"), Json(nullptr));
}

}  // namespace
}  // namespace mirevast::shopify
