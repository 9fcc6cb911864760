// Setting up the bridge as the user does: the relay's address and key saved and read back as
// flags, connecting (health first, the key only to the admin route, the secret shown once and
// kept only in the credential store), what refuses or undoes a connection, a rotated secret,
// and disconnecting whether or not the relay still answers.

#include <gtest/gtest.h>

#include "platform/credential_error_text.hpp"
#include "support/local_http_server.hpp"
#include "tradingview_fixture.hpp"

namespace mirevast::tradingview {
namespace {

// The tests compare messages whole, so a change to the wording of a command's error has to be made
// here too.
constexpr std::string_view kRefusedUrl =
    "Relay-URL muss https:// verwenden (außer beim lokalen Testen auf 127.0.0.1) — TradingView "
    "liefert Alerts nur an HTTPS-Endpunkte aus.";

// Where the credential store keeps the first integration's secret.
constexpr std::string_view kSecretEntry = "conn|tradingview|local|int-1_api_key";

using Connection = TradingViewCommandsTest;

// Reads an entry as plain text. A store that fails and an entry that does not exist both give
// nullopt, so a test expecting nullopt cannot tell the two apart.
std::optional<std::string> stored(platform::MemorySecretStore& store, std::string_view entry) {
  auto value = store.get(entry);
  return value && *value ? std::optional(std::string((*value)->view())) : std::nullopt;
}

TEST_F(Connection, SettingsAreStoredNormalisedAndReadBackWithFlags) {
  EXPECT_EQ(call("get_tradingview_status"), R"("not_connected")");
  // Blanks and slashes around the address go, but the key keeps its blanks, as the checks below
  // show.
  EXPECT_EQ(
      call("save_tradingview_relay_settings",
           {{"relayBaseUrl", "  https://relay.example:8443/base///  "}, {"adminKey", "  k1  "}}),
      "null");
  // The whole answer is compared, so the key's text appearing in any member would fail here;
  // hasAdminKey is all that tells of it.
  EXPECT_EQ(call("get_tradingview_settings"),
            R"({"relayBaseUrl":"https://relay.example:8443/base","integrationId":"",)"
            R"("hasAdminKey":true,"hasIntegrationSecret":false,"keyringError":null})");
  EXPECT_EQ(stored(*store, "tradingview_admin_key_api_key"), "  k1  ");  // as typed
  // Address and key are there but no connection row yet, which is what separates this from
  // "not_connected".
  EXPECT_EQ(call("get_tradingview_status"), R"("setup_required")");
  EXPECT_EQ(call("get_tradingview_connection"), "null");

  for (const char* refused : {"HTTPS://x", "http://127.0.0.10", "http://127.0.0.1:x@example.org"}) {
    EXPECT_EQ(call("save_tradingview_relay_settings", {{"relayBaseUrl", refused}}),
              message(kRefusedUrl))
        << refused;
  }
  EXPECT_EQ(call("save_tradingview_relay_settings", {{"relayBaseUrl", "///"}}),
            message("Relay-URL darf nicht leer sein."));
  // A blank or absent key keeps the stored one.
  EXPECT_EQ(call("save_tradingview_relay_settings",
                 {{"relayBaseUrl", "http://127.0.0.1:9/"}, {"adminKey", "  "}}),
            "null");
  // Leaves adminKey out altogether, where the call before sent a blank one.
  EXPECT_EQ(call("save_tradingview_relay_settings", {{"relayBaseUrl", "http://127.0.0.1:9"}}),
            "null");
  EXPECT_EQ(stored(*store, "tradingview_admin_key_api_key"), "  k1  ");
  EXPECT_EQ(live.text("SELECT value FROM settings WHERE key = 'tradingview_relay_base_url'"),
            "http://127.0.0.1:9");
}

TEST_F(Connection, ConnectingAsksTheHealthThenIssuesTheSecretOnce) {
  configure(relay->base_url());
  const Json issued = answer("connect_tradingview");
  ASSERT_TRUE(relay->secret_of("int-1"));
  const std::string secret = *relay->secret_of("int-1");
  EXPECT_EQ(issued.dump(), Json({{"integrationId", "int-1"},
                                 {"webhookUrl", relay->base_url() + "/webhook/int-1"},
                                 {"secret", secret}})
                               .dump());
  // Exactly two requests, health first: the admin key is not sent until something at the address
  // has answered as healthy.
  const auto seen = relay->requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method + " " + seen[0].target, "GET /health");
  // The health request itself carries no key.
  EXPECT_EQ(seen[0].header("X-Admin-Key") + seen[0].header("Authorization"), "");
  EXPECT_EQ(seen[1].method + " " + seen[1].target, "POST /admin/integrations");
  EXPECT_EQ(seen[1].header("X-Admin-Key"), "k1");

  // The row exists now but no event has arrived, so the status moves on from "setup_required".
  EXPECT_EQ(call("get_tradingview_status"), R"("waiting_for_data")");
  EXPECT_EQ(stored(*store, kSecretEntry), secret);
  const Json row = answer("get_tradingview_connection");
  EXPECT_EQ(row["relayBaseUrl"], relay->base_url());
  EXPECT_EQ(row["integrationId"], "int-1");
  // The scope ties the row to an account inside the database and is not part of the answer.
  EXPECT_FALSE(row.contains("scope"));
  EXPECT_EQ(answer("get_tradingview_settings")["integrationId"], "int-1");
  // The secret is nowhere in the database.
  EXPECT_EQ(live.integer("SELECT count(*) FROM settings WHERE value LIKE '%" + secret + "%'"), 0);

  // Connecting again makes a new integration and forgets the old one's secret.
  ASSERT_EQ(answer("connect_tradingview")["integrationId"], "int-2");
  EXPECT_EQ(stored(*store, kSecretEntry), std::nullopt);
  // The new connection replaces the row instead of adding a second one.
  EXPECT_EQ(live.integer("SELECT count(*) FROM tradingview_connections"), 1);
}

// Each step supplies what the step before was missing and so runs into the next check: the
// address, the admin key, the relay's health, and last a connection that belongs to another
// account.
TEST_F(Connection, ConnectingIsRefusedBeforeTheRelayMakesAnything) {
  EXPECT_EQ(call("connect_tradingview"),
            message("Konfiguration unvollständig: Keine Relay-URL hinterlegt. Bitte zuerst unter "
                    "Einstellungen → TradingView konfigurieren."));
  // Saves the address without a key, so that the missing key is the sole reason for the next
  // refusal.
  ASSERT_EQ(call("save_tradingview_relay_settings", {{"relayBaseUrl", relay->base_url()}}), "null");
  EXPECT_EQ(call("connect_tradingview"),
            message("Konfiguration unvollständig: Kein Relay-Admin-Key hinterlegt. Bitte zuerst "
                    "in den Einstellungen eintragen."));
  configure(relay->base_url());
  relay->set_fault("/health", {.kind = Fault::Kind::status, .status = 503});
  EXPECT_EQ(call("connect_tradingview"),
            message("Relay unter dieser URL nicht erreichbar. Prüfe die URL und ob der Dienst "
                    "läuft."));
  relay->clear_faults();

  // Written straight into the table, with another account's scope, since the commands here work
  // for the current account.
  live.exec(
      "INSERT INTO tradingview_connections (organization_id, relay_base_url, "
      "integration_id, scope) VALUES (1, 'https://relay.example', 'int-b', 'cloud:org-b')");
  EXPECT_EQ(call("connect_tradingview"),
            message("TradingView ist auf diesem Gerät bereits mit einem anderen Konto verbunden. "
                    "Es wurde nichts geändert."));
  // For this account there is no connection, although the table has a row; the next check shows
  // that row unchanged.
  EXPECT_EQ(call("get_tradingview_connection"), "null");
  EXPECT_EQ(live.text("SELECT scope || ' ' || integration_id FROM tradingview_connections"),
            "cloud:org-b int-b");
  // The attempts got as far as the health check at most. Had the account check come after the
  // admin request, the relay would be left with an integration that no row names.
  for (const auto& seen : relay->requests()) {
    EXPECT_EQ(seen.target, "/health");
  }
  EXPECT_FALSE(relay->has_integration("int-1"));
  // The other account's row is not removed by disconnecting here either.
  EXPECT_EQ(call("disconnect_tradingview"), "null");
  EXPECT_EQ(live.integer("SELECT count(*) FROM tradingview_connections"), 1);
}

// A store that cannot keep the integration's secret, though it holds the admin key.
class NoConnectionSecrets : public platform::MemorySecretStore {
 protected:
  // Fails for names starting with "conn|", under which integration secrets are kept, and hands the
  // others to the memory store. The admin key can thus be read, and connecting fails only once the
  // relay has issued a secret.
  platform::StoreResult<void> write_entry(std::string_view entry,
                                          const platform::SecretText& secret) override {
    if (entry.starts_with("conn|")) {
      return std::unexpected(platform::CredentialStoreError{
          platform::CredentialStoreError::Kind::unavailable, "refused for the test"});
    }
    return MemorySecretStore::write_entry(entry, secret);
  }
};

TEST_F(Connection, AFailureAfterTheRelayMadeTheIntegrationUndoesIt) {
  configure(relay->base_url());
  auto refusing = std::make_shared<NoConnectionSecrets>();
  // The replacement store starts empty and needs its own copy of the admin key; without it
  // connecting would stop before the relay is asked.
  ASSERT_TRUE(refusing->set("tradingview_admin_key_api_key", platform::SecretText("k1")));
  state.secrets = refusing;
  // The keyring's failure carries a code besides the message.
  EXPECT_EQ(call("connect_tradingview"),
            (Json{{"message", platform::kCredentialUnreachableText}, {"code", "keyring_unusable"}}
                 .dump()));
  EXPECT_FALSE(relay->has_integration("int-1"));
  // The undo is the last request: the integration is deleted at the relay with its ID, not just
  // forgotten here.
  EXPECT_EQ(relay->requests().back().method + " " + relay->requests().back().target,
            "DELETE /admin/integrations/int-1");
  EXPECT_EQ(live.integer("SELECT count(*) FROM tradingview_connections"), 0);

  // The row cannot be written: the stored secret goes again, and the integration.
  state.secrets = store;
  // The trigger aborts the insert of the connection row, a later step than the one above: by then
  // the relay has made int-2 and the store has taken its secret, so both have to be undone.
  live.exec(
      "CREATE TRIGGER refuse_connection BEFORE INSERT ON tradingview_connections "
      "BEGIN SELECT RAISE(ABORT, 'refused for the test'); END");
  EXPECT_EQ(call("connect_tradingview"), message("Datenbankfehler. Bitte versuche es erneut."));
  EXPECT_FALSE(relay->has_integration("int-2"));
  EXPECT_EQ(store->entry_count(), 1u);  // the admin key alone
}

TEST_F(Connection, RotationReplacesTheSecretOnTheSameRelayOnly) {
  const Json first = connect();
  const Json rotated = answer("rotate_tradingview_secret");
  ASSERT_EQ(rotated["integrationId"], "int-1");
  // The webhook address stays the same while the secret changes, so rotating does not move the
  // endpoint that alerts are sent to.
  EXPECT_EQ(rotated["webhookUrl"], first["webhookUrl"]);
  EXPECT_NE(rotated["secret"], first["secret"]);
  // Relay and credential store must hold the same new secret, or the next sync would be refused.
  EXPECT_EQ(relay->secret_of("int-1"), rotated["secret"].get<std::string>());
  EXPECT_EQ(stored(*store, kSecretEntry), rotated["secret"].get<std::string>());
  // The queue is empty, so zeros with no notice mean that the relay accepted the new secret.
  EXPECT_EQ(sync().dump(),
            R"({"eventsFetched":0,"eventsParsed":0,"eventsFailed":0,"notice":null})");
  EXPECT_EQ(relay->requests().back().header("Authorization"),
            "Bearer " + rotated["secret"].get<std::string>());

  // The old secret is refused by the relay now.
  ASSERT_TRUE(store->set(kSecretEntry, platform::SecretText(first["secret"].get<std::string>())));
  EXPECT_EQ(answer("sync_tradingview_events")["message"].get<std::string>().rfind(
                "Relay-Fehler (401): Events konnten nicht abgerufen werden: ", 0),
            0u);

  // Another relay in the settings: the admin key is not sent to the connection's relay.
  relay->clear_log();
  // Changes the settings alone: the connection row still names the first relay. The admin key
  // belongs to the relay in the settings, so the command stops and asks for a new connection.
  configure("https://relay.example");
  EXPECT_EQ(call("rotate_tradingview_secret"),
            message("Die Relay-URL wurde geändert. Bitte TradingView neu verbinden."));
  EXPECT_TRUE(relay->requests().empty());
}

TEST_F(Connection, DisconnectingRemovesEverythingLocallyWhateverTheRelayDoes) {
  connect();
  // A stream and a parsed event come first, so that disconnecting has rows to remove.
  ASSERT_EQ(answer("add_tradingview_stream", {{"symbol", "ES"}, {"timeframe", "5m"}})["symbol"],
            "ES");
  relay->enqueue("int-1", 1, event_element(1, "e1", kFullPayload));
  ASSERT_EQ(sync()["eventsParsed"], 1);

  // Destroys the server, so the request to delete the integration cannot succeed. The command
  // still answers null and clears the local side.
  relay.reset();  // the relay is gone
  EXPECT_EQ(call("disconnect_tradingview"), "null");
  EXPECT_EQ(stored(*store, kSecretEntry), std::nullopt);
  // What was derived from the events goes too, not just the connection row.
  for (const char* table : {"tradingview_connections", "tradingview_streams", "tradingview_events",
                            "footprint_bars", "footprint_imbalances"}) {
    EXPECT_EQ(live.integer(std::string("SELECT count(*) FROM ") + table), 0) << table;
  }
  // The relay's address and admin key survive, otherwise this would be "not_connected".
  EXPECT_EQ(call("get_tradingview_status"), R"("setup_required")");
  // With nothing left to remove, disconnecting again succeeds as well.
  EXPECT_EQ(call("disconnect_tradingview"), "null");
}

TEST_F(Connection, DisconnectingTellsOnlyTheRelayTheSettingsName) {
  connect();
  // From here the settings name a different relay from the one the connection was made with.
  configure("https://relay.example");
  EXPECT_EQ(call("disconnect_tradingview"), "null");
  // The admin key is not sent to the old relay, so int-1 stays there while the local row goes.
  EXPECT_TRUE(relay->requests().empty());
  EXPECT_TRUE(relay->has_integration("int-1"));
  EXPECT_EQ(live.integer("SELECT count(*) FROM tradingview_connections"), 0);

  connect();
  EXPECT_EQ(call("disconnect_tradingview"), "null");
  // One request in the log: the deletion, now that settings and connection name the same relay.
  // The integration is int-2 because int-1 was left at the relay.
  ASSERT_EQ(relay->requests().size(), 1u);
  EXPECT_EQ(relay->requests()[0].method + " " + relay->requests()[0].target,
            "DELETE /admin/integrations/int-2");
  EXPECT_FALSE(relay->has_integration("int-2"));
}

}  // namespace
}  // namespace mirevast::tradingview
