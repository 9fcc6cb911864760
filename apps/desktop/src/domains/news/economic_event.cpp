/*
 * Turns raw calendar events into the front end's events and those into JSON. Conversion never
 * drops an event: an unknown impact falls back to low and an unreadable time to the caller's
 * `now`, so output and input have the same length.
 */
#include "domains/news/economic_event.hpp"

#include <cmath>

#include "base/calendar_date.hpp"
#include "base/rfc3339_time.hpp"
#include "base/unicode_case.hpp"

namespace mirevast::news {

namespace {

// Takes exactly two ASCII digits, so "07" gives 0 * 10 + 7 = 7, while "7" and "+7" give none.
std::optional<int> two_digits(std::string_view text) {
  if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') {
    return std::nullopt;
  }
  return (text[0] - '0') * 10 + (text[1] - '0');
}

// Exactly "YYYY-MM-DD HH:MM:SS" in UTC.
std::optional<std::chrono::sys_seconds> parse_event_time(std::string_view text) {
  // The length test comes first, which keeps every index and substr below in range. The date's own
  // separators are left to parse_calendar_date.
  if (text.size() != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  const auto date = base::parse_calendar_date(text.substr(0, 10));
  const auto hours = two_digits(text.substr(11, 2));
  const auto minutes = two_digits(text.substr(14, 2));
  const auto seconds = two_digits(text.substr(17, 2));
  // Seconds stop at 59, so a leap second such as "23:59:60" counts as unreadable.
  if (!date || !hours || !minutes || !seconds || *hours > 23 || *minutes > 59 || *seconds > 59) {
    return std::nullopt;
  }
  return std::chrono::sys_days(*date) + std::chrono::hours(*hours) +
         std::chrono::minutes(*minutes) + std::chrono::seconds(*seconds);
}

std::string_view impact_name(EventImpact impact) {
  switch (impact) {
    case EventImpact::high:
      return "high";
    case EventImpact::medium:
      return "medium";
    case EventImpact::low:
      break;
  }
  return "low";
}

// JSON has no NaN or infinity, so these become null like a missing number; a real 0 stays 0.
Json number_or_null(const std::optional<double>& value) {
  if (!value || !std::isfinite(*value)) {
    return nullptr;
  }
  return *value;
}

}  // namespace

EventImpact parse_event_impact(std::optional<std::string_view> text) {
  if (!text) {
    return EventImpact::low;
  }
  // The whole text is compared after lower-casing: "HIGH" is high, but "high " with a trailing
  // space is low.
  const std::string lower = base::to_lower(*text);
  if (lower == "high") {
    return EventImpact::high;
  }
  if (lower == "medium" || lower == "mid") {
    return EventImpact::medium;
  }
  return EventImpact::low;
}

std::vector<EconomicEvent> to_economic_events(std::vector<RawEvent> raw,
                                              std::chrono::sys_time<std::chrono::nanoseconds> now) {
  std::vector<EconomicEvent> events;
  events.reserve(raw.size());
  for (RawEvent& item : raw) {
    EconomicEvent event;
    // Must come before the moves below, which empty out the name and country it joins. Country
    // "US", time "2024-03-05 13:30:00" and name "CPI" give "US-2024-03-05 13:30:00-CPI".
    event.id = item.country + "-" + item.time + "-" + item.event;
    event.impact = parse_event_impact(item.impact);
    const auto time = parse_event_time(item.time);
    event.occurred_at = time ? std::chrono::sys_time<std::chrono::nanoseconds>(*time) : now;
    event.headline = std::move(item.event);
    event.country = std::move(item.country);
    event.actual = item.actual;
    event.estimate = item.estimate;
    event.previous = item.prev;
    events.push_back(std::move(event));
  }
  return events;
}

Json economic_event_json(const EconomicEvent& event) {
  Json out = Json::object();
  out["id"] = event.id;
  out["headline"] = event.headline;
  out["country"] = event.country;
  out["occurredAt"] = base::format_utc(event.occurred_at, {.zone_letter = true});
  out["impact"] = impact_name(event.impact);
  out["actual"] = number_or_null(event.actual);
  out["estimate"] = number_or_null(event.estimate);
  out["previous"] = number_or_null(event.previous);
  return out;
}

}  // namespace mirevast::news
