#pragma once
// The occurrences of a series (an RRULE value) inside a window of instants. Rules are walked on
// the clock readings of the first occurrence's zone, so a daily 09:00 stays 09:00 across a
// change of offset; `to_instant` places each reading as the reader places DTSTART. The rules
// are read by the platform's recurrence engine.

#include <chrono>
#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/zone_time.hpp"
#include "platform/series_rules.hpp"

namespace mirevast::calendar {

struct RecurrenceWindow {
  std::chrono::sys_seconds from;  // occurrences starting earlier are left out
  std::chrono::sys_seconds to;    // and those starting later
  std::size_t limit = 1000;
};

using PlaceReading =
    std::function<std::optional<std::chrono::sys_seconds>(const base::LocalDateTime&)>;

using OccurrenceStarts = std::optional<std::vector<std::chrono::sys_seconds>>;

// The starts of the occurrences in the window, in order; none when the rule cannot be read. The
// error (German) is a missing engine.
std::expected<OccurrenceStarts, std::string> occurrence_starts(
    const platform::SeriesRules& rules, std::string_view rule, const base::LocalDateTime& first,
    bool date_only, const PlaceReading& to_instant, const RecurrenceWindow& window);

}  // namespace mirevast::calendar
