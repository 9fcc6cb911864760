#pragma once
// What one calendar document (a file or a feed's answer) may spend on its series: steps of the
// recurrence engine, occurrences and time, for all its series and zones together. A file of ten
// thousand series of one every second would otherwise hold an import, or every pass of the
// background refresh, for as long as the engine cares to step.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace mirevast::calendar {

struct SeriesLimits {
  // Steps are the readings the engine looks at, counted before each walk from its span and
  // rule, and each reading it gives; for the whole document.
  std::int64_t steps = 5'000'000;
  std::size_t occurrences = 500'000;  // for the whole document
  std::chrono::milliseconds time{5000};
  std::int64_t steps_per_series = 100'000;
  // A series with more occurrences in the window is too dense to show and left out whole.
  std::size_t occurrences_per_series = 1000;
};

class SeriesBudget {
 public:
  explicit SeriesBudget(const SeriesLimits& limits = {})
      : limits_(limits),
        steps_left_(limits.steps),
        occurrences_left_(limits.occurrences),
        deadline_(std::chrono::steady_clock::now() + limits.time) {}

  const SeriesLimits& limits() const { return limits_; }

  // One step of the engine; false once the document's steps or time are spent.
  bool take_step() {
    if (steps_left_ <= 0) {
      return false;
    }
    --steps_left_;
    // The clock is read every so many steps: a step costs far less than reading it.
    if (steps_left_ % 1024 == 0 && std::chrono::steady_clock::now() >= deadline_) {
      steps_left_ = 0;
      return false;
    }
    return true;
  }

  // Whether `count` more steps fit; they are taken when they do.
  bool take_steps(std::int64_t count) {
    if (count > steps_left_) {
      return false;
    }
    steps_left_ -= count;
    return true;
  }

  // Whether `count` more occurrences fit; they are taken when they do.
  bool take_occurrences(std::size_t count) {
    if (count > occurrences_left_) {
      return false;
    }
    occurrences_left_ -= count;
    return true;
  }

  // Also once the document's time is up: asked before each series.
  bool spent() {
    if (steps_left_ > 0 && std::chrono::steady_clock::now() >= deadline_) {
      steps_left_ = 0;
    }
    return steps_left_ <= 0;
  }

 private:
  SeriesLimits limits_;
  std::int64_t steps_left_;
  std::size_t occurrences_left_;
  std::chrono::steady_clock::time_point deadline_;
};

}  // namespace mirevast::calendar
