#pragma once
// The clock readings of a series as its rule (an RRULE value) steps from the first one: what the
// calendar reads of the recurrence engine (libical), a module the program opens at the first
// series it reads. Readings carry no zone; the caller places each one, and the rule's end
// (UNTIL) with them, since the engine would compare a UTC end with zone-less readings as if
// they were UTC.

#include <chrono>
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
  // Before the first reading: keeps the walk to the readings from `from` to `to`. None after
  // `to` is given or searched for (an engine looks far for a reading that a rule's parts all
  // refuse), and the next reading is the first at or after `from`, without stepping through
  // those before it. False where the walk cannot be moved, as where the rule counts its
  // occurrences (COUNT), which only a walk from the first reading can: the walk then starts
  // there, still ending at `to`.
  virtual bool walk_within(const base::LocalDateTime& from, const base::LocalDateTime& to) = 0;
};

struct SeriesRule {
  std::optional<SeriesEnd> end;  // not applied by the steps
  // The rule's frequency times its interval: the engine looks at a reading every so often, so
  // a walk over a span looks at about the span divided by this, whatever it yields.
  std::chrono::seconds step{0};
  std::unique_ptr<SeriesSteps> steps;
};

// The rule read and stepped from `first` (a day when `date_only`); none when the rule cannot be
// read. The error (German) is the absence of the engine.
using SeriesRules = std::function<std::expected<std::optional<SeriesRule>, std::string>(
    std::string_view rule, const base::LocalDateTime& first, bool date_only)>;

}  // namespace mirevast::platform
