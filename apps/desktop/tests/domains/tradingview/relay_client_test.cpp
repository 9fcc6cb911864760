// The relay client against the loopback relay: which key goes on which request, what the relay
// is sent, and how each way of failing reaches the user (a refusal quoted short, an answer cut
// off, a stall, a redirect not followed, a request that must not leave at all).

#include "domains/tradingview/relay_client.hpp"

#include <gtest/gtest.h>

#include "support/local_http_server.hpp"
#include "support/relay_server.hpp"
#include "support/repeated_text.hpp"

namespace mirevast::tradingview {
namespace {

using namespace std::chrono_literals;
using RelayFault = testing::RelayServer::Fault;

// Each test gets its own relay with one integration already issued. Its ID and secret are kept
// here for the calls, and the relay's log starts empty.
class RelayClientTest : public ::testing::Test {
 protected:
  RelayClientTest() {
    auto issued = provision_integration(relay.base_url(), admin_key);
    // A constructor cannot use ASSERT_TRUE, which returns from the function, so the if below
    // guards the access to the result.
    EXPECT_TRUE(issued);
    if (issued) {
      integration = issued->integration_id;
      secret = platform::SecretText(issued->secret);
    }
    // Drops the provisioning request, so that requests() counts from the test's first call.
    relay.clear_log();
  }

  // Fetches with the fixture's current secret. After a rotation that is the old one, which a test
  // can use to provoke a 401.
  TvResult<std::vector<RelayElement>> fetch(std::uint64_t since = 0) {
    return fetch_relay_events(relay.base_url(), integration, secret, since, kEventPage);
  }

  testing::RelayServer relay;
  platform::SecretText admin_key{"k1"};
  std::string integration;
  platform::SecretText secret;
};

TEST_F(RelayClientTest, EachKeyTravelsOnlyOnItsOwnRequests) {
  EXPECT_EQ(integration, "int-1");
  relay.enqueue(integration, 3, R"({"id":3})");
  relay.enqueue(integration, 9, R"({"id":9})");
  // since_id is exclusive: with 3 given, event 3 is left out and 9 comes back.
  const auto elements = fetch(3);
  ASSERT_TRUE(elements);
  ASSERT_EQ(elements->size(), 1u);
  EXPECT_EQ((*elements)[0].id, 9u);
  // Acknowledges 3 as well, though this fetch did not return it, so the queue ends up empty.
  const std::uint64_t ids[] = {9, 3};
  EXPECT_TRUE(ack_relay_events(relay.base_url(), integration, secret, ids));
  EXPECT_EQ(relay.waiting(integration), 0u);
  EXPECT_TRUE(check_relay_health(relay.base_url()));

  const auto seen = relay.requests();
  // Fetch, acknowledgement and health check, in that order.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].target, "/events/int-1?since_id=3&limit=200");
  EXPECT_EQ(seen[0].header("Authorization"), "Bearer " + std::string(secret.view()));
  EXPECT_EQ(seen[0].header("X-Admin-Key"), "");
  EXPECT_EQ(seen[1].target, "/events/int-1/ack");
  EXPECT_EQ(seen[1].body, R"({"ids":[9,3]})");
  EXPECT_EQ(seen[2].target, "/health");
  // Both headers joined give an empty string, so the health check carried neither key.
  EXPECT_EQ(seen[2].header("Authorization") + seen[2].header("X-Admin-Key"), "");

  const auto rotated = rotate_integration_secret(relay.base_url(), admin_key, integration);
  ASSERT_TRUE(rotated);
  // Read before the next fetch, while the rotation is still the last request.
  EXPECT_EQ(relay.requests().back().header("X-Admin-Key"), "k1");
  EXPECT_EQ(relay.requests().back().header("Authorization"), "");
  EXPECT_EQ(user_text(fetch().error()),
            "Relay-Fehler (401): Events konnten nicht abgerufen werden: unauthorized");
  EXPECT_TRUE(delete_integration(relay.base_url(), admin_key, integration));
  EXPECT_FALSE(relay.has_integration(integration));
}

TEST_F(RelayClientTest, RefusalsAreQuotedShortAndAsText) {
  // ü takes two bytes in UTF-8, so 300 of them cut to 200 show that the quote is measured in
  // characters and does not split one.
  const std::string long_body = testing::repeat("ü", 300);
  // An empty body leaves the text ending after the colon, and a byte that is not UTF-8 appears as
  // U+FFFD instead of spoiling the message.
  const struct {
    int status;
    std::string body;
    std::string text;
  } cases[] = {
      {500, "", "Relay-Fehler (500): Events konnten nicht abgerufen werden: "},
      {503, long_body,
       "Relay-Fehler (503): Events konnten nicht abgerufen werden: " + testing::repeat("ü", 200)},
      {400, "bad \xff byte",
       "Relay-Fehler (400): Events konnten nicht abgerufen werden: bad \uFFFD byte"},
  };
  for (const auto& c : cases) {
    relay.clear_faults();
    relay.set_fault("/events/",
                    {.kind = RelayFault::Kind::status, .status = c.status, .body = c.body});
    const auto answer = fetch();
    ASSERT_FALSE(answer);
    EXPECT_EQ(user_text(answer.error()), c.text);
  }
  // 204 is a success status, so this is no refusal: the call fails later, when the empty body is
  // read as JSON.
  relay.set_fault("/admin/", {.kind = RelayFault::Kind::status, .status = 204});
  EXPECT_EQ(user_text(provision_integration(relay.base_url(), admin_key).error()),
            "Ungültige Antwort vom Relay: Die Antwort ist kein gültiges JSON.");
  relay.clear_faults();
  // With the fault cleared, the relay itself turns the wrong key down, and its body is quoted in
  // the message.
  EXPECT_EQ(user_text(provision_integration(relay.base_url(), platform::SecretText("k2")).error()),
            "Relay-Fehler (401): Integration konnte nicht angelegt werden: admin key refused");
}

TEST_F(RelayClientTest, BrokenAnswersStallsAndRedirectsFail) {
  relay.set_fault("/events/", {.kind = RelayFault::Kind::cut});
  EXPECT_EQ(user_text(fetch().error()),
            "Ungültige Antwort vom Relay: Die Antwort brach vor ihrem Ende ab.");

  relay.clear_faults();
  relay.set_fault("/events/", {.kind = RelayFault::Kind::redirect});
  // rfind with position 0 tests the beginning alone. A 302 is reported like a refusal; following
  // it would take the request, and its key, to an address the user did not enter.
  EXPECT_EQ(user_text(fetch().error()).rfind("Relay-Fehler (302): ", 0), 0u);

  relay.clear_faults();
  relay.set_fault("/events/", {.kind = RelayFault::Kind::stall, .delay = 5s});
  // Both limits, 1 s and 300 ms, lie far below the 5 s stall, so the client gives up first and the
  // test stays short.
  const net::HttpClient impatient(net::HttpTimeouts{1s, 300ms, std::nullopt});
  const auto stalled =
      fetch_relay_events(relay.base_url(), integration, secret, 0, kEventPage, impatient);
  EXPECT_EQ(user_text(stalled.error()),
            "Netzwerkfehler: Zeitüberschreitung beim Warten auf das Relay.");

  // Nothing listens on this port, so the connection itself fails and no answer is waited for.
  const std::string nowhere = "http://127.0.0.1:" + std::to_string(testing::unused_local_port());
  EXPECT_EQ(user_text(provision_integration(nowhere, admin_key).error()),
            "Netzwerkfehler: Verbindung zum Relay fehlgeschlagen.");
  // The health check has no error text: an unreachable relay and a 503 both come out as false.
  EXPECT_FALSE(check_relay_health(nowhere));
  relay.clear_faults();
  relay.set_fault("/health", {.kind = RelayFault::Kind::status, .status = 503, .body = "down"});
  EXPECT_FALSE(check_relay_health(relay.base_url()));
}

TEST_F(RelayClientTest, AnAnswerPastTheLimitIsRefused) {
  // The string alone fills kAnswerLimit, and the JSON around it takes the answer past the limit.
  relay.enqueue(integration, 1,
                R"({"id":1,"payload":")" + std::string(kAnswerLimit, 'x') + R"("})");
  EXPECT_EQ(user_text(fetch().error()),
            "Ungültige Antwort vom Relay: Die Antwort ist größer als 16 MiB.");
}

TEST_F(RelayClientTest, NoSecretLeavesForAnAddressOrIdThatCouldMisdirectIt) {
  const std::string base = relay.base_url();
  // The real relay's port is used in the bad addresses, so a request sent to the loopback in spite
  // of them would show in the log. Searching from the end skips the colon after http.
  const std::string port = base.substr(base.rfind(':') + 1);
  // Before an @ the loopback address is merely a user name and password, and the host is
  // relay.example.
  EXPECT_FALSE(fetch_relay_events("http://127.0.0.1:" + port + "@relay.example", integration,
                                  secret, 0, kEventPage));
  // A path appended after ?x=1 would become part of the query.
  EXPECT_FALSE(delete_integration("http://127.0.0.1:" + port + "/?x=1", admin_key, integration));
  // Put into /events/<id>, these would climb to the admin route, reach the ack route, break the
  // request line or leave the segment empty.
  for (const char* id : {"../admin/integrations", "int-1/ack", "int 1", ""}) {
    const auto refused = fetch_relay_events(base, id, secret, 0, kEventPage);
    ASSERT_FALSE(refused) << id;
    EXPECT_EQ(user_text(refused.error()),
              "Ungültige Antwort vom Relay: Die Integrations-ID ist ungültig.");
  }
  // A secret that would end the header is refused by the client, not sent.
  EXPECT_EQ(
      user_text(fetch_relay_events(base, integration, platform::SecretText("s\r\nX-Admin-Key: k1"),
                                   0, kEventPage)
                    .error()),
      "Netzwerkfehler: Die Anfrage an das Relay ist fehlgeschlagen.");
  EXPECT_TRUE(relay.requests().empty());
}

}  // namespace
}  // namespace mirevast::tradingview
