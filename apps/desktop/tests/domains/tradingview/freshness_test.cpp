// How current the bridge's data counts, at the bounds of each window: the bridge's status, a
// stream's state, a bar's effective quality and whether it may enter the bias.

#include "domains/tradingview/freshness.hpp"

#include <gtest/gtest.h>

#include "base/rfc3339_time.hpp"

namespace mirevast::tradingview {
namespace {

using namespace std::chrono;

// Ages in these tests count back from this fixed instant, 15:00 UTC, so a window can be hit to the
// second whatever the machine's clock says.
const Now kNow = sys_days{2024y / 3 / 1} + 15h;

// Writes the time that lies age before kNow in the database's form, without the T and the offset:
// 300s gives "2024-03-01 14:55:00". A negative age gives a time after kNow.
std::string database_time(seconds age) {
  const auto at = floor<seconds>(kNow - age);
  const auto text = base::format_utc(at);  // "2024-03-01T14:55:00+00:00"
  return text.substr(0, 10) + " " + text.substr(11, 8);
}

TEST(Freshness, TheBridgeStatusFollowsTheLastEvent) {
  const settings::TradingViewRelaySettings configured{"https://relay.example", "", true, false,
                                                      std::nullopt};
  TradingViewConnection row;
  // Sets both fields on each call, so the shared row carries nothing over from the check before.
  const auto status = [&](std::optional<std::string> last_event, std::optional<std::string> error) {
    row.last_event_at = std::move(last_event);
    row.last_error = std::move(error);
    return std::string(status_text(derive_bridge_status(configured, row, kNow)));
  };
  // An empty address counts as not connected, and so does a first flag of false, even with the
  // second one true.
  EXPECT_EQ(status_text(derive_bridge_status({"", "", true, false, std::nullopt}, row, kNow)),
            "not_connected");
  EXPECT_EQ(
      status_text(derive_bridge_status({"https://r", "", false, true, std::nullopt}, row, kNow)),
      "not_connected");
  EXPECT_EQ(status_text(derive_bridge_status(configured, std::nullopt, kNow)), "setup_required");
  EXPECT_EQ(status(std::nullopt, std::nullopt), "waiting_for_data");
  EXPECT_EQ(status(std::nullopt, "relay_unreachable"), "error");
  // A last event that cannot be read counts like none, so the error shows.
  EXPECT_EQ(status("2024-03-01T14:59:00", "relay_unreachable"), "error");  // not the clock's form
  // An event exactly 300 s old still outranks the stored error.
  EXPECT_EQ(status(database_time(300s), "relay_unreachable"), "live");
  EXPECT_EQ(status(database_time(-3600s), std::nullopt), "live");  // from the future
  EXPECT_EQ(status(database_time(301s), std::nullopt), "connected");
  // 10'800 s is three hours, the last second before the bridge turns stale.
  EXPECT_EQ(status(database_time(10'800s), std::nullopt), "connected");
  EXPECT_EQ(status(database_time(10'801s), std::nullopt), "stale");
}

TEST(Freshness, StreamsAndBarsGoStaleAfterThreeOfTheirIntervals) {
  TradingViewStream stream;
  stream.timeframe = "15m";
  EXPECT_EQ(stream_freshness(stream, kNow), "waiting_for_data");
  // 15m is 900 s, so three intervals are 2700 s, and the bound itself still counts as live.
  stream.last_event_at = database_time(2700s);
  EXPECT_EQ(stream_freshness(stream, kNow), "live");
  stream.last_event_at = database_time(2701s);
  EXPECT_EQ(stream_freshness(stream, kNow), "stale");

  FootprintBar bar;
  bar.data_quality = "partial";
  // For 5m the window is 3 × 300 s = 900 s. Inside it the bar keeps its own quality, here
  // "partial", which is good enough for the bias.
  bar.bar_timestamp = base::format_utc(kNow - 900s);
  EXPECT_EQ(effective_data_quality(bar, "5m", kNow), "partial");
  EXPECT_TRUE(is_fresh_for_bias(bar, "5m", kNow));
  bar.bar_timestamp = base::format_utc(kNow - 900s - 1ms);
  EXPECT_EQ(effective_data_quality(bar, "5m", kNow), "stale");
  EXPECT_FALSE(is_fresh_for_bias(bar, "5m", kNow));
  // The same bar is fresh as an hourly one, whose window is 3 × 3600 s.
  EXPECT_TRUE(is_fresh_for_bias(bar, "1h", kNow));
  // The bar is still past its window, yet "unavailable" is not replaced by "stale".
  bar.data_quality = "unavailable";
  EXPECT_EQ(effective_data_quality(bar, "5m", kNow), "unavailable");

  bar.data_quality = "available";
  // With an unreadable time no age can be worked out: the quality stays as stored, but the bar is
  // kept out of the bias.
  bar.bar_timestamp = "not a time";
  EXPECT_EQ(effective_data_quality(bar, "5m", kNow), "available");
  EXPECT_FALSE(is_fresh_for_bias(bar, "5m", kNow));
}

}  // namespace
}  // namespace mirevast::tradingview
