/*
 * Turns calendar text into events by passing it through unfolding, component reading, zone setup,
 * event reading and series unfolding, each step feeding the next.
 */
#include "domains/calendar/ics_reader.hpp"

#include <utility>

#include "base/try.hpp"
#include "domains/calendar/document_zones.hpp"
#include "domains/calendar/event_reading.hpp"
#include "domains/calendar/ics_components.hpp"
#include "domains/calendar/ics_content.hpp"
#include "domains/calendar/recurrence.hpp"
#include "domains/calendar/series_unfolding.hpp"

namespace mirevast::calendar {

namespace {

using std::chrono::sys_seconds;

constexpr std::chrono::days kWindowBefore(31);
constexpr std::chrono::days kWindowAfter(366);

// Whole UTC days, last second included: for 2025-03-10 14:00 the window runs from 2025-02-07
// 00:00:00 to 2026-03-11 23:59:59.
RecurrenceWindow window_around(sys_seconds now) {
  const auto day = std::chrono::floor<std::chrono::days>(now);
  return {day - kWindowBefore, day + kWindowAfter + std::chrono::days(1) - std::chrono::seconds(1)};
}

}  // namespace

std::expected<IcsReading, std::string> parse_ics(const platform::SeriesRules& rules,
                                                 std::string_view text) {
  return parse_ics(
      rules, text,
      std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()));
}

std::expected<IcsReading, std::string> parse_ics(const platform::SeriesRules& rules,
                                                 std::string_view text, sys_seconds now,
                                                 const SeriesLimits& limits) {
  // Must outlive the steps below, because the properties are views into these strings.
  const std::vector<std::string> lines = unfolded_lines(text);
  const IcsComponents components = read_components(lines);
  // Shared by the zones and the unfolding of events, so both draw on the same limits for the
  // document.
  SeriesBudget budget(limits);
  DocumentZones zones(components.zones, rules, budget);
  MIREVAST_TRY(auto events, read_events(components.events, zones));
  IcsReading reading;
  MIREVAST_TRY(unfold_events(std::move(events), rules, window_around(now), budget, reading));
  return reading;
}

}  // namespace mirevast::calendar
