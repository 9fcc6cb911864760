#pragma once
// One event of the economic calendar as the front end receives it, made from the provider's
// raw event: the id joins country, time and name as received, the time becomes an instant in
// UTC, the impact one of three levels. The list keeps the provider's order and length.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"

namespace mirevast::news {

enum class EventImpact { low, medium, high };

// Lower-cased "high" is high, "medium" or "mid" medium, anything else (or none) low.
EventImpact parse_event_impact(std::optional<std::string_view> text);

// One element of the provider's "economicCalendar" list.
struct RawEvent {
  std::string event;
  std::string country;
  std::optional<std::string> impact;
  std::optional<double> actual;
  std::optional<double> estimate;
  std::optional<double> prev;
  std::string time;  // "YYYY-MM-DD HH:MM:SS", UTC
};

struct EconomicEvent {
  std::string id;
  std::string headline;
  std::string country;
  std::chrono::sys_time<std::chrono::nanoseconds> occurred_at;
  EventImpact impact = EventImpact::low;
  std::optional<double> actual;
  std::optional<double> estimate;
  std::optional<double> previous;
};

// A time that is not exactly "YYYY-MM-DD HH:MM:SS" becomes `now`; the id keeps the text.
std::vector<EconomicEvent> to_economic_events(std::vector<RawEvent> raw,
                                              std::chrono::sys_time<std::chrono::nanoseconds> now);

// Members id, headline, country, occurredAt (RFC 3339 with "Z"), impact, actual, estimate,
// previous, in that order; a missing or non-finite number is null.
Json economic_event_json(const EconomicEvent& event);

}  // namespace mirevast::news
