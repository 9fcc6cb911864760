// The settings category "Integrationen" in the real window at the two common window sizes: with
// the bridge connected to the loopback relay and one live stream, its cards stand whole, nothing
// reaching past the window's edge.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <fmt/format.h>

#include "support/desktop_session.hpp"
#include "support/relay_server.hpp"

namespace mirevast::testing {
namespace {

// Elements of the open category that stick out of the window on either side, by class.
constexpr const char* kCardsOutOfWindow =
    "return [...document.querySelectorAll('#root .mv-settings-card *')]"
    "  .filter(e => { const r = e.getBoundingClientRect();"
    "    return r.width > 0 && (r.left < -1 || r.right > innerWidth + 1); })"
    "  .map(e => e.getAttribute('class') || e.tagName);";

constexpr const char* kOpenIntegrations =
    "[...document.querySelectorAll('.mv-settings__category')]"
    "  .find(e => e.textContent.includes('Integrationen'))?.click(); return null";

void call(DesktopSession& session, const std::string& command, const Json& args) {
  const Json answer = session.bridge({{"cmd", command}, {"args", args}});
  ASSERT_EQ(answer["ok"], true) << command << ": " << answer.dump();
}

// Connected with a stream of ES on 5m whose alert has been pulled in.
void connect_with_a_live_stream(DesktopSession& session, RelayServer& relay) {
  call(session, "save_tradingview_relay_settings",
       {{"relayBaseUrl", relay.base_url()}, {"adminKey", "k1"}});
  call(session, "connect_tradingview", Json::object());
  call(session, "add_tradingview_stream", {{"symbol", "ES"}, {"timeframe", "5m"}});
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  ASSERT_TRUE(relay.post_alert(
      "int-1", Json{{"symbol", "ES"},
                    {"timeframe", "5m"},
                    {"timestamp", now},
                    {"bar", {{"open", 5000}, {"high", 5010}, {"low", 4990}, {"close", 5005}}},
                    {"footprint", {{"buy_volume", 600}, {"sell_volume", 400}}}}
                   .dump()));
  call(session, "sync_tradingview_events", Json::object());
}

TEST(IntegrationsWindow, TheBridgeAndNewsCardsFitTheWindowAtBothSizes) {
  if (auto why = desktop_unavailable()) {
    GTEST_SKIP() << *why;
  }
  RelayServer relay;
  DesktopSession session;
  session.open_window({});
  connect_with_a_live_stream(session, relay);
  ASSERT_TRUE(pass_first_start(session, "#/settings"));
  const auto artifacts =
      std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) / "../../../test-artifacts";
  for (const auto& [width, height] : {std::pair{1280, 800}, std::pair{1920, 1080}}) {
    ASSERT_TRUE(session.resize_page(width, height))
        << session.execute("return [innerWidth, innerHeight]").dump();
    session.execute("location.hash = '#/settings'; return null");
    ASSERT_TRUE(
        session.wait_for("return document.querySelector('.mv-settings__category') !== null", true));
    session.execute(kOpenIntegrations);
    ASSERT_TRUE(session.wait_for(
        "return [...document.querySelectorAll('.mv-trading-stream')]"
        "  .some(e => e.textContent.includes('ES · 5m') && e.textContent.includes('LIVE'))",
        true));
    EXPECT_EQ(session.execute(kCardsOutOfWindow), Json::array()) << "integrations at " << width;
    // The bridge card stands below the news card: its streams are what the picture shows.
    session.execute(
        "document.querySelector('.mv-trading-stream').scrollIntoView({block: 'center'}); "
        "return null");
    session.save_screenshot(artifacts / fmt::format("window-integrations-{}.png", width));
  }
}

}  // namespace
}  // namespace mirevast::testing
