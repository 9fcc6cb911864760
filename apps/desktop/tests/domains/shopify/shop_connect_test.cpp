// The shop connection's commands through the dispatcher in the development program's mode,
// signed out (the account is the device's, "local"), against the store's TLS stand-in and a
// fake default browser that reaches it under the shop's own name: the app's credentials, the
// browser sign-in and code exchange, what is stored and what the user reads when a step fails,
// the shop reads that renew or tag the row, and disconnecting.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <regex>
#include <string>

#include "domains/settings/credentials.hpp"
#include "platform/linux/gio_url_opener.hpp"
#include "platform/linux/libsecret_secret_store.hpp"
#include "support/fake_browser_profile.hpp"
#include "support/live_commands_test.hpp"
#include "support/shop_admin_server.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::shopify {
namespace {

using mirevast::testing::ExchangeFault;
using mirevast::testing::message_of;

// Account scope and shop domain are both part of the entry name, so tokens of several shops can
// lie side by side, as the disconnect test does with a second one.
constexpr std::string_view kTokenEntry = "conn|shopify|local|demo.myshopify.com_api_key";
constexpr std::string_view kExchangePath = "/admin/oauth/access_token";
// Expected in two places: when the domain is saved, and again when connecting reads a stored one.
constexpr std::string_view kInvalidDomain =
    "Ungültige Shop-Domain. Bitte gib den Namen deines Shops oder eine Adresse der Form "
    "<name>.myshopify.com ein.";

// Whether anything still listens on the loopback port.
bool listening(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  // A plain connect attempt is the probe: on loopback it is refused at once when no socket listens
  // on the port. Address and port have to be in network byte order.
  const bool accepted = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return accepted;
}

// The domain comes from the shop's "myshopify_domain", not from the "laden.example" that SetUp
// gives it as well.
const Json kConnectedShop = {
    {"shopDomain", "demo.myshopify.com"}, {"shopName", "Demo"}, {"logoUrl", nullptr}};

class ShopConnectTest : public mirevast::testing::LiveCommandsTest {
 protected:
  ShopConnectTest() : LiveCommandsTest(runtime::RuntimeMode::development) {}

  void SetUp() override {
    // Runs first, because the lines below change the state it prepares.
    LiveCommandsTest::SetUp();
    setenv("MIREVAST_TEST_CONNECT_TO", store.connect_to().c_str(), 1);
    setenv("MIREVAST_TEST_CA_FILE", store.ca_file().c_str(), 1);
    // Three seconds keep the test of the sign-in that never finishes short, while the other
    // sign-ins must complete within them.
    setenv("MIREVAST_TEST_OAUTH_TIMEOUT_S", "3", 1);
    // The real opener is used, so the default browser lookup is part of the test.
    state.platform.opener = std::make_shared<platform::GioUrlOpener>();
    // The blanks around the id are deliberate: it has to reach the store exactly as typed, as
    // "%20id%20" in the address.
    store.set_app(" id ", "s3cret");
    store.set_shop({{"name", "Demo"},
                    {"domain", "laden.example"},
                    {"myshopify_domain", "demo.myshopify.com"}});
  }

  void TearDown() override {
    // The environment belongs to the whole process, so the variables would otherwise reach the
    // tests that run afterwards.
    unsetenv("MIREVAST_TEST_CONNECT_TO");
    unsetenv("MIREVAST_TEST_CA_FILE");
    unsetenv("MIREVAST_TEST_OAUTH_TIMEOUT_S");
  }

  void save_app() {
    // "demo" is stored as "demo.myshopify.com". The helper returns void because ASSERT_EQ can only
    // leave such a function.
    ASSERT_EQ(call("save_shopify_credentials",
                   {{"shopDomain", "demo"}, {"clientId", " id "}, {"clientSecret", "s3cret"}}),
              Json(nullptr));
  }

  void connect() {
    // The app must be saved first; without domain, client id and secret, connecting is refused.
    save_app();
    ASSERT_EQ(call("connect_shopify"), kConnectedShop);
  }

  // A store that fails and an entry that is absent both read as none. The text is copied out,
  // since view() refers to the secret held by the local result.
  std::optional<std::string> stored_secret(std::string_view entry) {
    auto secret = state.secrets->get(entry);
    if (!secret || !*secret) {
      return std::nullopt;
    }
    return std::string((*secret)->view());
  }

  // Counts the rows of all accounts, not just those of "local".
  std::int64_t rows() { return count("SELECT count(*) FROM shopify_connections"); }

  mirevast::testing::FakeBrowserProfile browser;
  mirevast::testing::ShopAdminServer store;
};

TEST_F(ShopConnectTest, AppCredentialsAreNormalisedKeptAndRefused) {
  ASSERT_EQ(
      call("save_shopify_credentials", {{"shopDomain", "  https://demo/ "}, {"clientId", " id "}}),
      Json(nullptr));
  const Json without_secret = {
      {"shopDomain", "demo.myshopify.com"}, {"clientId", " id "}, {"hasClientSecret", false}};
  EXPECT_EQ(call("get_shopify_settings"), without_secret);
  // An id without a secret is not enough; the status turns to "ready" once the secret is stored
  // below.
  EXPECT_EQ(call("get_shopify_status"), "not_configured");

  ASSERT_EQ(
      call("save_shopify_credentials",
           {{"shopDomain", "demo.myshopify.com"}, {"clientId", " id "}, {"clientSecret", " s "}}),
      Json(nullptr));
  // The secret is stored with its blanks, as they might belong to it.
  EXPECT_EQ(stored_secret("shopify_client_secret_api_key"), " s ");
  EXPECT_EQ(call("get_shopify_status"), "ready");
  // A blank, empty or null secret means "keep the old one", so a form can be saved again without
  // retyping it.
  for (const Json& blank : {Json("  "), Json(""), Json(nullptr)}) {
    ASSERT_EQ(call("save_shopify_credentials",
                   {{"shopDomain", "demo"}, {"clientId", " id "}, {"clientSecret", blank}}),
              Json(nullptr));
    EXPECT_EQ(stored_secret("shopify_client_secret_api_key"), " s ");
  }

  // A refused domain must stop the whole save: the client id "x" sent with it is not stored
  // either.
  EXPECT_EQ(call("save_shopify_credentials", {{"shopDomain", "evil.example/x"}, {"clientId", "x"}}),
            message_of(kInvalidDomain));
  EXPECT_EQ(call("get_shopify_settings")["clientId"], " id ");
  EXPECT_EQ(call("get_shopify_settings")["shopDomain"], "demo.myshopify.com");
}

TEST_F(ShopConnectTest, ConnectingSignsInExchangesOnceAndStoresTokenThenRow) {
  EXPECT_EQ(call("connect_shopify"),
            message_of("Shopify-Zugangsdaten fehlen. Trage zuerst Shop-Domain und Client-ID (aus "
                       "deiner eigenen Shopify-Partner-App) in den Einstellungen ein."));
  ASSERT_EQ(call("save_shopify_credentials", {{"shopDomain", "demo"}, {"clientId", " id "}}),
            Json(nullptr));
  EXPECT_EQ(call("connect_shopify"), message_of("Kein Shopify Client Secret hinterlegt. Trage es "
                                                "zuerst in den Einstellungen ein."));
  // Neither refusal above has opened the browser, as both checks come before the sign-in.
  EXPECT_TRUE(browser.opened(1, 0).empty());
  connect();

  const auto authorize = store.requests_to("/admin/oauth/authorize");
  ASSERT_EQ(authorize.size(), 1u);
  // Pins the encoding as well: a blank is %20, a comma %2C, and the redirect address is escaped
  // whole. Port and state differ from run to run, so the pattern fixes only their form, 32 letters
  // or digits for the state.
  const std::regex query(
      "/admin/oauth/authorize\\?client_id=%20id%20&scope=read_orders%2Cread_customers%2C"
      "read_products&redirect_uri=http%3A%2F%2F127\\.0\\.0\\.1%3A[1-9][0-9]*%2Fcallback&state="
      "[A-Za-z0-9]{32}");
  EXPECT_TRUE(std::regex_match(authorize[0].target, query)) << authorize[0].target;
  // The redirect's state was good once: its listener is gone with the wait.
  std::smatch port;
  // The match refers into authorize[0].target and does not copy it, so authorize has to stay alive
  // while port is used.
  ASSERT_TRUE(std::regex_search(authorize[0].target, port, std::regex("%3A([0-9]+)%2Fcallback")));
  EXPECT_FALSE(listening(static_cast<std::uint16_t>(std::stoi(port[1]))));
  const auto exchange = store.requests_to(kExchangePath);
  ASSERT_EQ(exchange.size(), 1u);
  const Json body = Json::parse(exchange[0].body);
  // Comparing the whole object also rules out additional fields in the exchange.
  EXPECT_EQ(body, (Json{{"client_id", " id "}, {"client_secret", "s3cret"}, {"code", "code-1"}}));
  // The shop is read with the token just issued, so this request can only follow the exchange.
  EXPECT_EQ(store.requests_to("/admin/api/2026-07/shop.json").at(0).access_token, "shpat_1");

  EXPECT_EQ(stored_secret(kTokenEntry), "shpat_1");
  EXPECT_EQ(call("get_shopify_status"), "connected");
  const Json row = call("get_shopify_connection");
  EXPECT_EQ(row["shopDomain"], "demo.myshopify.com");
  EXPECT_EQ(row["clientId"], " id ");
  EXPECT_EQ(row["scope"], "read_orders,read_customers,read_products");
  EXPECT_EQ(row["shopName"], "Demo");
  EXPECT_EQ(row["lastError"], nullptr);

  // Sets the time back to a fixed value; a second connection that overwrote it would otherwise go
  // unnoticed within the same second.
  live.exec("UPDATE shopify_connections SET connected_at = '2026-01-02 03:04:05'");
  // The second sign-in grants less and finds another name. Scope, name and token must follow it,
  // while the row keeps its id and first connection time instead of being doubled.
  store.set_granted_scope("read_orders");
  store.set_shop({{"name", "Demo 2"}, {"domain", "demo.myshopify.com"}});
  EXPECT_EQ(call("connect_shopify")["shopName"], "Demo 2");
  const Json again = call("get_shopify_connection");
  EXPECT_EQ(again["id"], row["id"]);
  EXPECT_EQ(again["connectedAt"], "2026-01-02 03:04:05");
  EXPECT_EQ(again["scope"], "read_orders");
  EXPECT_EQ(stored_secret(kTokenEntry), "shpat_2");
  EXPECT_EQ(rows(), 1);
}

TEST_F(ShopConnectTest, AFailedSignInOrExchangeStoresNothing) {
  save_app();
  // arrange sets the fault, and exchanges is the number of code exchanges the attempt may make: 0
  // where the sign-in itself fails, 1 where the exchange does.
  struct Case {
    std::function<void()> arrange;
    std::string message;
    std::size_t exchanges;
  };
  const std::string api = "Shopify API returned an error (";
  // The 429 cases differ in the wait: 30 seconds are passed on, while an unreadable value gives
  // the same 2 seconds as the plain case. The 307 is reported as an error and not followed. A
  // wrong state or a refusal ends the attempt before the code is used.
  const Case cases[] = {
      {[&] { store.set_exchange_fault(ExchangeFault::rate_limited); },
       "rate limited, retry after 2s", 1},
      {[&] { store.set_exchange_fault(ExchangeFault::rate_limited_30); },
       "rate limited, retry after 30s", 1},
      {[&] { store.set_exchange_fault(ExchangeFault::rate_limited_unreadable); },
       "rate limited, retry after 2s", 1},
      {[&] { store.set_exchange_fault(ExchangeFault::refused); },
       api + "401): Token-Austausch fehlgeschlagen.", 1},
      {[&] { store.set_exchange_fault(ExchangeFault::redirected); },
       api + "307): Token-Austausch fehlgeschlagen.", 1},
      {[&] { store.forge_next_state("forged"); },
       "Sicherheitsprüfung fehlgeschlagen (state-Wert stimmt nicht überein) — Verbindung "
       "abgebrochen.",
       0},
      {[&] { store.refuse_next_sign_in("access_denied"); },
       "Shopify hat die Verbindung abgelehnt: access_denied", 0},
  };
  for (const Case& c : cases) {
    // Clears the fault of the case before, so that each one starts from a working exchange.
    store.set_exchange_fault(ExchangeFault::none);
    const auto before = store.requests_to(kExchangePath).size();
    c.arrange();
    EXPECT_EQ(call("connect_shopify"), message_of(c.message));
    EXPECT_EQ(store.requests_to(kExchangePath).size() - before, c.exchanges) << c.message;
  }
  // The browser no longer follows the address, so the wait runs into the three seconds set in
  // SetUp.
  browser.set_mode("never");
  EXPECT_EQ(call("connect_shopify"),
            message_of("Zeitüberschreitung — die Shopify-Anmeldung wurde nicht abgeschlossen."));
  browser.set_mode("follow");
  // Here the exchange answers, but its content cannot be used: no scope, or no JSON. Just the
  // start of the message is fixed.
  for (const ExchangeFault fault : {ExchangeFault::no_scope, ExchangeFault::not_json}) {
    store.set_exchange_fault(fault);
    const Json failure = call("connect_shopify");
    EXPECT_TRUE(failure["message"].get<std::string>().starts_with("network error: ")) << failure;
  }
  // From here on the sum of all attempts above is checked: no shop read, no row and no token. The
  // status is still "ready" because the app's credentials are untouched.
  EXPECT_EQ(store.decoy_hits(), 0);
  EXPECT_TRUE(store.requests_to("/admin/api/2026-07/shop.json").empty());
  EXPECT_EQ(rows(), 0);
  EXPECT_FALSE(stored_secret(kTokenEntry));
  EXPECT_EQ(call("get_shopify_status"), "ready");
}

TEST_F(ShopConnectTest, AFailedShopReadAfterTheExchangeStoresNothing) {
  save_app();
  // The exchange succeeds and a token is issued, but it may be stored only after the shop has been
  // read; otherwise a token without a row would remain.
  store.fail_shop(500);
  EXPECT_EQ(
      call("connect_shopify"),
      message_of("Shopify API returned an error (500): Shop-Info konnte nicht geladen werden"));
  EXPECT_EQ(rows(), 0);
  EXPECT_FALSE(stored_secret(kTokenEntry));
}

TEST_F(ShopConnectTest, ADomainThatIsNotCanonicalSendsNothing) {
  save_app();
  // Written straight into the table, past the check made when saving. Connecting must therefore
  // check the stored domain itself, before the browser opens or the store is contacted.
  live.exec("UPDATE settings SET value = 'evil.example' WHERE key = 'shopify_shop_domain'");
  EXPECT_EQ(call("connect_shopify"), message_of(kInvalidDomain));
  EXPECT_TRUE(browser.opened(1, 0).empty());
  EXPECT_TRUE(store.requests().empty());
}

TEST_F(ShopConnectTest, TheCustomerListFollowsItsPages) {
  EXPECT_EQ(call("list_shopify_customers"), message_of("Kein Shopify-Shop verbunden."));
  connect();
  store.add_customers(300);
  // Together with the 300 this makes 301 customers on two pages, 250 and 51. This one lacks names
  // and email, which must appear as null, and its country code " de " has to come out as "DE".
  store.add_customer({{"id", 301},
                      {"orders_count", 1},
                      {"total_spent", "1.00"},
                      {"default_address", {{"country_code", " de "}}}});
  const Json customers = call("list_shopify_customers");
  ASSERT_EQ(customers.size(), 301u);
  EXPECT_EQ(customers[0]["id"], 1);
  EXPECT_EQ(customers[299]["id"], 300);
  EXPECT_EQ(customers[300], (Json{{"id", 301},
                                  {"firstName", nullptr},
                                  {"lastName", nullptr},
                                  {"email", nullptr},
                                  {"ordersCount", 1},
                                  {"totalSpent", "1.00"},
                                  {"countryCode", "DE"}}));
  EXPECT_EQ(store.requests_to("/admin/api/2026-07/customers.json").size(), 2u);

  store.fail_page(1, 401);
  EXPECT_EQ(
      call("list_shopify_customers"),
      message_of("Shopify API returned an error (401): Kundenliste konnte nicht geladen werden"));
  // A failed list leaves the row untagged even on a 401; the refresh in the next test does record
  // its failures.
  EXPECT_EQ(call("get_shopify_connection")["lastError"], nullptr);
}

TEST_F(ShopConnectTest, ARefreshRenewsTheRowOrTagsTheOneItRead) {
  connect();
  // An older connection of the same account for another shop keeps its own state.
  live.exec(
      "INSERT INTO shopify_connections (id, organization_id, account_scope, shop_domain, "
      "client_id, scope) VALUES (0, 1, 'local', 'alt.myshopify.com', 'c', 'read_orders')");
  // A 401 is the failure that turns the status to "token_expired". The count of 1 below shows that
  // the other shop's row was not tagged along with it.
  store.fail_shop(401);
  EXPECT_EQ(
      call("refresh_shopify_shop_info"),
      message_of("Shopify API returned an error (401): Shop-Info konnte nicht geladen werden"));
  EXPECT_EQ(call("get_shopify_status"), "token_expired");
  EXPECT_EQ(count("SELECT count(*) FROM shopify_connections WHERE last_error IS NOT NULL"), 1);
  // Each failure replaces the tag of the one before. The last, a 429, leaves "rate_limited" in the
  // row while the status reads "connected".
  const std::pair<int, std::string> tags[] = {
      {403, "permission_error"}, {500, "api_error"}, {429, "rate_limited"}};
  for (const auto& [status, tag] : tags) {
    store.fail_shop(status);
    EXPECT_TRUE(call("refresh_shopify_shop_info").contains("message"));
    EXPECT_EQ(call("get_shopify_connection")["lastError"], tag);
  }
  EXPECT_EQ(call("get_shopify_status"), "connected");

  // Status 0 lifts the fault. The refresh that then succeeds must store the new name and also
  // clear the last error.
  store.fail_shop(0);
  store.set_shop({{"name", "Neu"}, {"domain", "demo.myshopify.com"}});
  EXPECT_EQ(
      call("refresh_shopify_shop_info"),
      (Json{{"shopDomain", "demo.myshopify.com"}, {"shopName", "Neu"}, {"logoUrl", nullptr}}));
  EXPECT_EQ(call("get_shopify_status"), "connected");
  EXPECT_EQ(call("get_shopify_connection")["shopName"], "Neu");
  EXPECT_EQ(count("SELECT count(*) FROM shopify_connections WHERE last_error IS NOT NULL"), 0);

  // Removes the token but leaves the row, a state the status has to tell apart from an expired
  // token: "reconnect_required".
  ASSERT_TRUE(state.secrets->remove(kTokenEntry));
  EXPECT_EQ(call("get_shopify_status"), "reconnect_required");
  EXPECT_EQ(call("refresh_shopify_shop_info"),
            message_of("Für dieses Konto ist kein Zugriffstoken gespeichert. Verbindungen aus "
                       "älteren Versionen waren keinem Konto zugeordnet und werden nicht "
                       "übernommen — bitte die Verbindung neu herstellen."));
}

TEST_F(ShopConnectTest, DisconnectingRemovesEveryTokenAndRowOfTheAccount) {
  // Disconnecting with nothing connected is a success, not an error.
  EXPECT_EQ(call("disconnect_shopify"), Json(nullptr));
  connect();
  const std::string other_entry = "conn|shopify|local|zwei.myshopify.com_api_key";
  ASSERT_TRUE(state.secrets->set(other_entry, platform::SecretText("shpat_zwei")));
  // Three rows beside the connected one. "Zwei" is capitalised while its secret entry is in lower
  // case, and the token must still be found. "kein key" is no shop domain, yet its row has to go
  // too. The "unattributed" row belongs to another scope and stays, which is the one row counted
  // below.
  live.exec(
      "INSERT INTO shopify_connections (organization_id, account_scope, shop_domain, client_id, "
      "scope) VALUES (1, 'local', 'Zwei.myshopify.com', 'c', 'read_orders'), "
      "(1, 'local', 'kein key', 'c', 'read_orders'), "
      "(1, 'unattributed', 'demo.myshopify.com', 'c', 'read_orders')");
  EXPECT_EQ(call("disconnect_shopify"), Json(nullptr));
  EXPECT_FALSE(stored_secret(kTokenEntry));
  EXPECT_FALSE(stored_secret(other_entry));
  EXPECT_EQ(count("SELECT count(*) FROM shopify_connections WHERE account_scope = 'local'"), 0);
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(call("get_shopify_connection"), Json(nullptr));
  EXPECT_EQ(call("get_shopify_status"), "ready");
  // The app's secret survives, which is why the status returns to "ready" and not to
  // "not_configured".
  EXPECT_EQ(stored_secret("shopify_client_secret_api_key"), "s3cret");
}

// The token in the real keyring, where the desktop's own tool finds it.
class ShopConnectKeyringTest : public ShopConnectTest {
 protected:
  void SetUp() override {
    ShopConnectTest::SetUp();
    // Replaced after the base SetUp, which prepares the state, and before the first command, so
    // that whatever the test stores goes to the keyring.
    state.secrets =
        std::make_shared<platform::LibsecretSecretStore>("com.kelmaro.app", "com.kelmaro.app");
  }

  void TearDown() override {
    // The keyring outlasts the test, so its entries are removed here: disconnecting takes the
    // token, and the app's secret needs its own removal because disconnecting keeps it.
    call("disconnect_shopify");
    (void)settings::remove_provider_api_key(*state.secrets, "shopify_client_secret");
    ShopConnectTest::TearDown();
  }
};

TEST_F(ShopConnectKeyringTest, TheTokenLivesInTheKeyring) {
  connect();
  // Read by a separate process through the service and entry attributes, which shows that the
  // token really left the program under that name.
  EXPECT_EQ(mirevast::testing::shell_output("secret-tool lookup service com.kelmaro.app entry '" +
                                            std::string(kTokenEntry) + "'"),
            store.issued_tokens().at(0));
  EXPECT_EQ(call("get_shopify_status"), "connected");
}

}  // namespace
}  // namespace mirevast::shopify
