#pragma once
// The occurrences of a series (an RRULE value) inside a window of instants. Rules are walked on
// the clock readings of the first occurrence's zone, so a daily 09:00 stays 09:00 across a
// change of offset; `to_instant` places each reading as the reader places DTSTART. The walk
// starts at the window where the rule allows it, not at the first occurrence, and spends the
// document's budget. Plain rules of days and weeks are stepped here (plain_series); every other
// rule by the platform's recurrence engine.

#include <chrono>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/zone_time.hpp"
#include "domains/calendar/series_budget.hpp"
#include "platform/series_rules.hpp"
#include "platform/windowed_series_steps.hpp"

namespace mirevast::calendar {

struct RecurrenceWindow {
  std::chrono::sys_seconds from;  // occurrences starting earlier are left out
  std::chrono::sys_seconds to;    // and those starting later
};

using PlaceReading =
    std::function<std::optional<std::chrono::sys_seconds>(const base::LocalDateTime&)>;

struct Occurrence {
  base::LocalDateTime reading;
  std::chrono::sys_seconds start;
};

struct SeriesWalk {
  enum class Outcome {
    listed,      // `occurrences` holds every one in the window, in order
    unreadable,  // the rule cannot be read
    too_dense,   // more than a series may have, or the document's budget ran out
  };
  Outcome outcome = Outcome::listed;
  std::vector<Occurrence> occurrences;
};

// The rule read and stepped from `first`; none when it cannot be read. The error (German) is a
// missing engine for a rule that is not plain.
std::expected<std::optional<platform::SeriesRule>, std::string> read_series_rule(
    const platform::SeriesRules& rules, std::string_view rule, const base::LocalDateTime& first,
    bool date_only);

// What a walk of the steps over a span looks at: its periods, each with the readings one step
// may look at.
std::int64_t readings_looked_at(const platform::WindowedSeriesSteps& steps,
                                std::chrono::seconds span);

// The error (German) is a missing engine.
std::expected<SeriesWalk, std::string> walk_series(const platform::SeriesRules& rules,
                                                   std::string_view rule,
                                                   const base::LocalDateTime& first, bool date_only,
                                                   const PlaceReading& to_instant,
                                                   const RecurrenceWindow& window,
                                                   SeriesBudget& budget);

// The last instant a rule's end (UNTIL) lets through: a day's end is its last second.
std::optional<std::chrono::sys_seconds> series_end_instant(const platform::SeriesEnd& end,
                                                           const PlaceReading& to_instant);

}  // namespace mirevast::calendar
