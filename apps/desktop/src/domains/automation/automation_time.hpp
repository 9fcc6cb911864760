#pragma once
// The two things a schedule reads of the world, behind interfaces so that a test can set them:
// the current instant, and the local time zone that daily times are wall-clock times of. The
// program uses the system clock and the machine's own zone (GLib's, so TZ= is honoured).

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

#include "base/zone_time.hpp"

namespace mirevast::automation {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::system_clock::time_point now() const = 0;
};

class SystemClock final : public Clock {
 public:
  std::chrono::system_clock::time_point now() const override {
    return std::chrono::system_clock::now();
  }
};

class LocalZone {
 public:
  virtual ~LocalZone() = default;
  // What the local clocks show at the instant.
  virtual base::LocalDateTime reading_at(std::chrono::sys_seconds instant) const = 0;
  // The instant a local time stands for; none when the clocks skip it, the earlier one when they
  // show it twice.
  virtual std::optional<std::chrono::sys_seconds> instant_of(
      const base::LocalDateTime& local) const = 0;
};

// The machine's own zone.
std::shared_ptr<const LocalZone> machine_zone();

// A zone of the time-zone database by name ("Europe/Berlin"); none for a name it does not list.
std::shared_ptr<const LocalZone> named_zone(std::string_view name);

// The local calendar date at the instant.
std::chrono::year_month_day local_date(const LocalZone& zone, std::chrono::sys_seconds instant);

}  // namespace mirevast::automation
