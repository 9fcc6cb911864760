#pragma once
// The clock readings of a series as its rule (an RRULE value) steps from the first one: what the
// calendar reads of the recurrence engine (libical), a module the program opens at the first
// series it reads. Readings carry no zone; the caller places each one, and the rule's end
// (UNTIL) with them, since the engine would compare a UTC end with zone-less readings as if
// they were UTC.

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/zone_time.hpp"

namespace mirevast::platform {

// What the program says where it has no engine to read a series with.
inline constexpr char kSeriesRulesMissing[] =
    "Die Berechnung von Terminserien dieses Programms fehlt.";

// The rule's end as written: a reading, or a day (its reading at midnight), in UTC or not.
struct SeriesEnd {
  base::LocalDateTime reading;
  bool date_only = false;
  bool utc = false;
};

class SeriesSteps {
 public:
  virtual ~SeriesSteps() = default;
  // The next reading, the first one first; none after the last.
  virtual std::optional<base::LocalDateTime> next() = 0;
};

struct SeriesRule {
  std::optional<SeriesEnd> end;  // not applied by the steps
  std::unique_ptr<SeriesSteps> steps;
};

// The rule read and stepped from `first` (a day when `date_only`); none when the rule cannot be
// read. The error (German) is the absence of the engine.
using SeriesRules = std::function<std::expected<std::optional<SeriesRule>, std::string>(
    std::string_view rule, const base::LocalDateTime& first, bool date_only)>;

}  // namespace mirevast::platform
