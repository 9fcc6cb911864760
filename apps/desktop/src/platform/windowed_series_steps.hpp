#pragma once
// Steps of a series rule that can be kept to a window of readings: an engine that offers them
// lets a calendar read an old or dense series from the window it shows instead of from the
// series' first reading, and says how often its walk looks at a reading, so that a caller can
// tell before walking what a rule would cost. An engine's steps need not offer this.

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/series_rules.hpp"

namespace mirevast::platform {

class WindowedSeriesSteps : public SeriesSteps {
 public:
  // Before the first reading: keeps the walk to the readings from `from` to `to`. None after
  // `to` is given or searched for (an engine looks far for a reading that a rule's parts all
  // refuse), and the next reading is the first at or after `from`, without stepping through
  // those before it. False where the walk cannot be moved, as where the rule counts its
  // occurrences (COUNT), which only a walk from the first reading can: the walk then starts
  // there, still ending at `to`.
  virtual bool walk_within(const base::LocalDateTime& from, const base::LocalDateTime& to) = 0;

  // The rule's frequency times its interval: the engine looks at a reading every so often, so
  // a walk over a span looks at about the span divided by this, whatever it yields.
  virtual std::chrono::seconds step() const = 0;

  // How many readings one step may look at: the parts of a rule that pick several readings
  // within one period (the months, days, hours, minutes and seconds of a yearly rule) multiply.
  // An engine builds that set within one step, so a rule whose set alone outgrows what a walk may
  // look at must be refused before its first step.
  virtual std::int64_t readings_per_step() const = 0;

 protected:
  // The end of a walk moved near `from`: steps through the readings before it and keeps the
  // first at or after it, which `take_kept` then gives before any further step.
  void step_up_to(const base::LocalDateTime& from) {
    while (auto reading = next()) {
      if (!(*reading < from)) {
        kept_ = reading;
        break;
      }
    }
  }
  std::optional<base::LocalDateTime> take_kept() { return std::exchange(kept_, std::nullopt); }

 private:
  std::optional<base::LocalDateTime> kept_;
};

}  // namespace mirevast::platform
