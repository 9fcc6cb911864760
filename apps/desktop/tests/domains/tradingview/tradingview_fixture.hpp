#pragma once
// The bridge's commands as the front end calls them, over an encrypted, migrated database, a
// credential store of the process's own and the loopback relay (admin key "k1").

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/json.hpp"
#include "support/command_harness.hpp"
#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"
#include "support/relay_server.hpp"

namespace mirevast::tradingview {

using Fault = testing::RelayServer::Fault;

// The payload of a complete bar at 2024-03-01T14:30:00Z with buy 600 and sell 400.
inline constexpr std::string_view kFullPayload =
    R"({"ticker_id":"CME_MINI:ES1!","timestamp":1709303400000,)"
    R"("bar":{"open":5000,"high":5010,"low":4990,"close":5005,"volume":1000},)"
    R"("footprint":{"buy_volume":600,"sell_volume":400}})";

// An element of the events answer as a relay writes it, the payload as given.
inline std::string event_element(std::uint64_t id, std::string_view event_id,
                                 std::string_view payload, std::string_view timeframe = "5m") {
  std::string element = Json{{"id", id},
                             {"eventId", event_id},
                             {"symbol", "ES"},
                             {"timeframe", timeframe},
                             {"firedAt", 1709303400000},
                             {"receivedAt", "2024-03-01T14:30:01Z"}}
                            .dump();
  element.pop_back();
  return element + R"(,"payload":)" + std::string(payload) + "}";
}

class TradingViewCommandsTest : public ::testing::Test {
 protected:
  TradingViewCommandsTest() {
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.secrets = store;
  }

  std::string call(std::string_view name, Json args = Json::object()) {
    return commands.text(name, std::move(args));
  }
  Json answer(std::string_view name, Json args = Json::object()) {
    return commands.call(name, std::move(args));
  }
  static std::string message(std::string_view text) { return Json{{"message", text}}.dump(); }

  void configure(const std::string& url) {
    ASSERT_EQ(call("save_tradingview_relay_settings", {{"relayBaseUrl", url}, {"adminKey", "k1"}}),
              "null");
  }
  // Configured for the relay and connected; the relay's log starts afresh.
  Json connect() {
    configure(relay->base_url());
    Json issued = answer("connect_tradingview");
    EXPECT_TRUE(issued.contains("secret")) << issued.dump();
    relay->clear_log();
    return issued;
  }
  Json sync() { return answer("sync_tradingview_events"); }

  testing::LiveDatabase live;
  std::shared_ptr<platform::MemorySecretStore> store =
      std::make_shared<platform::MemorySecretStore>();
  std::unique_ptr<testing::RelayServer> relay = std::make_unique<testing::RelayServer>();
  testing::CommandHarness commands;
  runtime::AppState& state = commands.state();
};

}  // namespace mirevast::tradingview
