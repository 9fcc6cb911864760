// The agent's shop tools on this device: the connection's state from the app's credentials, the
// newest connection of the account and whether its token is stored; the customers of the
// connected store, fetched from a stand-in of it and filtered and paged here.

#include <gtest/gtest.h>
#include <stdlib.h>

#include "assistant/agent/calls/agent_executor.hpp"
#include "assistant/agent/run/operation_id.hpp"
#include "db/settings_store.hpp"
#include "domains/settings/credentials.hpp"
#include "runtime/app_state.hpp"
#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"
#include "support/program_tools.hpp"
#include "support/shop_admin_server.hpp"

namespace mirevast::agent {
namespace {

using mirevast::testing::program_tools;

// Drives the agent's shop tools through the executor over a live database and an in-memory secret
// store. The first fixture offers the separate steps towards a usable shop, namely credentials, a
// connection row and a token, and its tests apply them one by one to see which state the status
// tool reports. The second fixture adds a local admin server and points the process environment at
// it, so the customer tool can fetch a list. Answers are compared as whole outcomes where both the
// message and the evidence matter.
class ShopArmsTest : public ::testing::Test {
 protected:
  ShopArmsTest() {
    // The pool belongs to the database fixture, so the shared pointer gets a deleter that does
    // nothing; the default one would delete an object it does not own.
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.secrets = std::make_shared<platform::MemorySecretStore>();
  }

  ToolOutcome execute(std::string_view tool, Json arguments = Json::object()) {
    // Braces evaluate their elements from left to right, so the id is derived from the arguments
    // before they are moved into the call. In a parenthesised constructor call that order would
    // not be guaranteed.
    const AcceptedCall call{derive_operation_id("run-1", tool, arguments), "c1",
                            std::move(arguments), program_tools().find_tool(tool), false};
    return executor.execute(call);
  }

  void enter_credentials(std::string_view client_id) {
    // Both settings are inserted as new rows, so a test calls this once and changes a value
    // afterwards with an UPDATE.
    live.exec(
        "INSERT INTO settings (key, value) VALUES ('shopify_shop_domain', "
        "'demo.myshopify.com'), ('shopify_client_id', '" +
        std::string(client_id) + "')");
    ASSERT_TRUE(settings::store_provider_api_key(*state.secrets, "shopify_client_secret",
                                                 platform::SecretText("geheim")));
  }

  // The account's connection to demo.myshopify.com, or its new state.
  void connect(std::string_view last_error, std::string_view shop_name = "NULL") {
    // shop_name is pasted as raw SQL so that it can be NULL, which means a real name must bring
    // its own quotes, as in "'Laden'"; last_error is quoted here. On conflict both columns are
    // replaced, so a later call with the default name clears an earlier one.
    live.exec(
        "INSERT INTO shopify_connections (organization_id, account_scope, shop_domain, "
        "client_id, scope, shop_name, last_error) VALUES (1, 'local', "
        "'demo.myshopify.com', 'c', 'read_orders', " +
        std::string(shop_name) + ", '" + std::string(last_error) +
        "') ON CONFLICT (organization_id, account_scope, shop_domain) DO UPDATE SET "
        "shop_name = excluded.shop_name, last_error = excluded.last_error");
  }

  void store_token() {
    // The key is built from scope, platform and domain, and these must match the row that
    // connect() writes for the token to count as that connection's.
    auto key = settings::connection_secret_key("local", settings::ConnectionPlatform::shopify,
                                               "demo.myshopify.com");
    ASSERT_TRUE(key && settings::store_provider_api_key(*state.secrets, *key,
                                                        platform::SecretText("shpat_1")));
  }

  Json evidence(std::string_view status, bool connected, Json shop) {
    return {{"store", "device"}, {"status", status}, {"connected", connected}, {"shop", shop}};
  }

  // Members are destroyed in reverse, so the state with its borrowed pool pointer goes before the
  // database. The executor is built from the state before the constructor body has filled in the
  // pool and the secrets.
  mirevast::testing::LiveDatabase live;
  runtime::AppState state;
  AgentExecutor executor{state, program_tools()};
};

TEST_F(ShopArmsTest, WithoutAConnectionTheCredentialsDecide) {
  EXPECT_EQ(execute("shop_status"),
            ok_outcome("Kein Shop verbunden und keine Zugangsdaten hinterlegt.",
                       evidence("not_configured", false, nullptr)));
  // An empty client id counts as missing even though the domain and the secret are stored.
  enter_credentials("");
  EXPECT_EQ(execute("shop_status").evidence["status"], "not_configured");
  live.exec("UPDATE settings SET value = 'client-1' WHERE key = 'shopify_client_id'");
  EXPECT_EQ(execute("shop_status"),
            ok_outcome("Zugangsdaten hinterlegt, aber noch kein Shop verbunden.",
                       evidence("ready", false, nullptr)));
}

TEST_F(ShopArmsTest, AConnectionIsUsableOnlyWithItsToken) {
  // Without a token the stored error does not matter yet: the answer is reconnect_required, not an
  // expired connection.
  connect("token_expired");
  EXPECT_EQ(execute("shop_status"),
            ok_outcome("Der Shop „demo.myshopify.com“ war verbunden, das Zugangstoken fehlt jetzt "
                       "— eine erneute Anmeldung ist nötig.",
                       evidence("reconnect_required", false, "demo.myshopify.com")));
  // Now that the token exists, last_error decides, and the same row is reported as expired.
  store_token();
  EXPECT_EQ(execute("shop_status").message,
            "Die Verbindung zum Shop „demo.myshopify.com“ ist abgelaufen.");
  // The error codes are matched by case: the upper-case form is not recognised, so the shop counts
  // as connected.
  connect("TOKEN_EXPIRED", "'Laden'");
  EXPECT_EQ(execute("shop_status"),
            ok_outcome("Mit dem Shop „Laden“ verbunden.", evidence("connected", true, "Laden")));
  connect("permission_error");
  EXPECT_EQ(execute("shop_status").evidence["status"], "permission_error");
}

class ShopCustomersTest : public ShopArmsTest {
 protected:
  ShopCustomersTest() {
    state.runtime_mode = runtime::RuntimeMode::test;
    // The server is a member and therefore already running here, so its address and certificate
    // file can be handed over through the environment.
    setenv("MIREVAST_TEST_CONNECT_TO", store.connect_to().c_str(), 1);
    setenv("MIREVAST_TEST_CA_FILE", store.ca_file().c_str(), 1);
  }
  // The variables apply to the whole process, so leaving them set would point later tests at a
  // server that is gone.
  ~ShopCustomersTest() override {
    unsetenv("MIREVAST_TEST_CONNECT_TO");
    unsetenv("MIREVAST_TEST_CA_FILE");
  }

  mirevast::testing::ShopAdminServer store;
};

TEST_F(ShopCustomersTest, WithoutAUsableConnectionTheStoreIsNotAsked) {
  EXPECT_EQ(execute("shop_customers"),
            failed_outcome(
                "Kein Shop verbunden — dafür muss zuerst ein Shopify-Konto verbunden werden."));
  connect("");
  EXPECT_EQ(execute("shop_customers"),
            failed_outcome("Der Shop war verbunden, das Zugangstoken fehlt jetzt — eine erneute "
                           "Anmeldung ist nötig."));
  // Both refusals must come before any request: the first for want of a connection, the second for
  // want of its token.
  EXPECT_TRUE(store.requests().empty());
}

TEST_F(ShopCustomersTest, PagesTheWholeListHere) {
  connect("");
  store_token();
  store.add_customers(310);
  // With 50 customers to a page, page 2 starts at position 51, and 310 customers make 7 pages, the
  // last holding 10.
  const ToolOutcome second = execute("shop_customers", {{"page", 2}});
  EXPECT_EQ(second.message,
            "310 Kund(e/en) insgesamt; hier 50 davon ab Position 51. Das ist ein Ausschnitt — "
            "daraus keine Summe oder Gesamtaussage ableiten. Seite 2 von 7, 50 hier. Für die "
            "nächsten: dieselbe Anfrage mit page 3.");
  ASSERT_EQ(second.evidence["items"].size(), 50U);
  EXPECT_EQ(second.evidence["items"][0], (Json{{"id", "51"},
                                               {"name", "Kim Nr51"},
                                               {"email", "kunde51@example.test"},
                                               {"orders_count", 1},
                                               {"total_spent", "12.50"},
                                               {"country_code", "DE"}}));
  EXPECT_EQ(second.evidence["customers_total"], 310);
  // Two requests bring in all 310 customers; the page of 50 is cut from that list afterwards,
  // which is also how the total is known.
  EXPECT_EQ(store.requests().size(), 2U);
  EXPECT_EQ(store.requests().front().access_token, "shpat_1");

  // The query is trimmed and compared without regard to case, and a part of the address is enough
  // to match.
  const ToolOutcome one = execute("shop_customers", {{"query", " kunde307@EXAMPLE "}});
  EXPECT_EQ(one.message, "1 Kund(e/en).");
  EXPECT_EQ(one.evidence["items"][0]["id"], "307");
  EXPECT_EQ(execute("shop_customers", {{"query", "zz"}}).message,
            "Kein Kunde passt zu „zz“. Der Shop hat 310 Kunden insgesamt.");
}

TEST_F(ShopCustomersTest, AStoreFailureIsTheAnswer) {
  connect("");
  store_token();
  store.add_customers(300);
  // The first page of customers arrives and the second fails. The tool must then report the
  // failure instead of answering with the part it already has.
  store.fail_page(2, 401);
  EXPECT_EQ(execute("shop_customers"),
            failed_outcome("Shopify API returned an error (401): Kundenliste konnte nicht "
                           "geladen werden"));
}

}  // namespace
}  // namespace mirevast::agent
