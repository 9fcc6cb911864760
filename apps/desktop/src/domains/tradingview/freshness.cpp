/*
 * Computes an age from a stored time text and the given current time, then compares it with a
 * limit. Connections use fixed limits, while streams and bars use stale_after of their timeframe.
 * Connection and stream times go through the SQL time parser and bar times through the RFC 3339
 * one, so the two age helpers are not interchangeable.
 */
#include "domains/tradingview/freshness.hpp"

#include <algorithm>
#include <array>

#include "base/utc_time_text.hpp"
#include "domains/tradingview/timeframes.hpp"

namespace mirevast::tradingview {

namespace {

using namespace std::chrono;

// Indexed by the enum's numeric value, so the order here must follow TradingViewStatus exactly; a
// new status needs its text at the same position.
constexpr std::array<std::string_view, 7> kStatusTexts = {
    "not_connected", "setup_required", "waiting_for_data", "connected", "live", "stale", "error"};
constexpr seconds kLiveFor(300);
constexpr seconds kConnectedFor(10'800);

// How long ago a time the database wrote was, at full precision; a future time is no age.
std::optional<nanoseconds> database_age(const std::optional<std::string>& text, Now now) {
  if (!text) {
    return std::nullopt;
  }
  const auto at = base::parse_sql_utc_time(*text);
  if (!at) {
    return std::nullopt;
  }
  // A time ahead of the given clock yields age 0, so it counts as just received.
  return std::max(nanoseconds(0), duration_cast<nanoseconds>(now - *at));
}

// A bar's age in whole milliseconds; none when its time does not read.
std::optional<milliseconds> bar_age(const FootprintBar& bar, Now now) {
  const auto at = base::parse_rfc3339_millis(bar.bar_timestamp);
  if (!at) {
    return std::nullopt;
  }
  return std::max(milliseconds(0), floor<milliseconds>(now) - *at);
}

}  // namespace

std::string_view status_text(TradingViewStatus status) {
  return kStatusTexts[static_cast<std::size_t>(status)];
}

TradingViewStatus derive_bridge_status(const settings::TradingViewRelaySettings& settings,
                                       const std::optional<TradingViewConnection>& connection,
                                       Now now) {
  // Checked before the connection, so an account with recent events still reads as not connected
  // once the relay settings are gone.
  if (settings.relay_base_url.empty() || !settings.has_admin_key) {
    return TradingViewStatus::not_connected;
  }
  if (!connection) {
    return TradingViewStatus::setup_required;
  }
  const auto age = database_age(connection->last_event_at, now);
  if (!age) {
    // A recorded error matters only while there is no readable event time; with one, the age alone
    // decides.
    return connection->last_error ? TradingViewStatus::error : TradingViewStatus::waiting_for_data;
  }
  // Both limits are inclusive: 300 seconds is live, 301 is connected, 10,800 is still connected
  // and 10,801 is stale.
  if (*age <= kLiveFor) {
    return TradingViewStatus::live;
  }
  return *age <= kConnectedFor ? TradingViewStatus::connected : TradingViewStatus::stale;
}

std::string_view stream_freshness(const TradingViewStream& stream, Now now) {
  const auto age = database_age(stream.last_event_at, now);
  if (!age) {
    return "waiting_for_data";
  }
  return *age <= stale_after(stream.timeframe) ? "live" : "stale";
}

std::string_view effective_data_quality(const FootprintBar& bar, std::string_view timeframe,
                                        Now now) {
  // A view into the bar, which may be returned as it is, so the result must not outlive the bar.
  // An unknown stored text is answered as unavailable, and a stored "stale" stays stale however
  // young the bar is.
  const std::string_view stored = bar.data_quality;
  if (stored != "available" && stored != "partial" && stored != "stale") {
    return "unavailable";
  }
  const milliseconds age = bar_age(bar, now).value_or(milliseconds(0));
  return age > stale_after(timeframe) ? "stale" : stored;
}

bool is_fresh_for_bias(const FootprintBar& bar, std::string_view timeframe, Now now) {
  const auto age = bar_age(bar, now);
  return age && *age <= stale_after(timeframe);
}

}  // namespace mirevast::tradingview
