#pragma once
// Zones a calendar file defines itself (VTIMEZONE), for a TZID that names no zone of the
// database: the offsets of its STANDARD and DAYLIGHT parts, each part's onsets stepped by its
// rule (RRULE) and dates (RDATE) from its first onset (DTSTART). An onset is a reading on the
// clocks of the offset before it. Times in such a zone are placed by the rules of every other
// zone: a time in a gap moves forward by the gap, a repeated time takes its earlier instant.

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/zone_time.hpp"
#include "domains/calendar/series_budget.hpp"
#include "platform/series_rules.hpp"

namespace mirevast::calendar {

// One STANDARD or DAYLIGHT part as the file gives it.
struct ZonePart {
  base::LocalDateTime first_onset;
  std::int64_t offset_from = 0;  // seconds east of UTC
  std::int64_t offset_to = 0;
  std::optional<std::string> rule;
  std::vector<base::LocalDateTime> onset_dates;
};

class FileZone {
 public:
  // The error (German) is a missing recurrence engine for a part with a rule. Onsets are
  // followed up to the year 2200, a thousand per part at most, within the document's budget;
  // a part whose rule the engine would look at more often than one series may keeps only its
  // first onset.
  static std::expected<FileZone, std::string> build(std::span<const ZonePart> parts,
                                                    const platform::SeriesRules& rules,
                                                    SeriesBudget& budget);

  std::optional<std::chrono::sys_seconds> instant_of(const base::LocalDateTime& reading) const;
  // What the zone's clocks show at the instant.
  base::LocalDateTime reading_at(std::chrono::sys_seconds instant) const;

 private:
  struct Change {
    std::int64_t at = 0;  // seconds since 1970
    std::int64_t offset = 0;
  };
  std::int64_t offset_at(std::int64_t utc) const;

  std::int64_t first_offset_ = 0;  // before the first change
  std::vector<Change> changes_;    // in time order
};

}  // namespace mirevast::calendar
