/*
 * Computes the next instant from the schedule, anchor, current time and zone passed in, without
 * reading a clock itself. An interval schedule is solved by division on the anchor's grid, while a
 * daily one tries local dates from today onward and asks the zone for each instant.
 */
#include "domains/automation/next_run.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/calendar_date.hpp"

namespace mirevast::automation {

namespace {

using std::chrono::sys_seconds;

// The last instant whose year has four digits.
constexpr sys_seconds kLastWritable{std::chrono::seconds(253'402'300'799)};
// A local time exists on at least one of any two days; a few more cover any zone's oddities.
constexpr int kDaysTried = 4;

std::optional<sys_seconds> writable(sys_seconds instant) {
  return instant <= kLastWritable ? std::optional(instant) : std::nullopt;
}

std::optional<sys_seconds> next_every(const EverySchedule& every, sys_seconds anchor,
                                      sys_seconds now) {
  if (now < anchor) {
    return anchor;
  }
  const std::int64_t step = every_step(every).count();
  // Whole steps elapsed, plus one. With the anchor at 08:00, a step of 900 seconds and now at
  // 08:30, 1800 / 900 + 1 = 3 gives 08:45, so a slot equal to now is not returned again.
  const std::int64_t k = (now - anchor).count() / step + 1;
  if (k > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return writable(anchor + std::chrono::seconds(k * step));
}

std::optional<sys_seconds> next_daily(const DailySchedule& daily, sys_seconds now,
                                      const LocalZone& zone) {
  const TimeOfDay time = read_time_of_day(daily.at).value_or(TimeOfDay{8, 0});
  const std::chrono::year_month_day today = local_date(zone, now);
  // Offset 0 is today in the zone. For a daily 08:00 at 09:00 local time, today's instant is
  // already past and offset 1 supplies tomorrow's.
  for (int offset = 0; offset < kDaysTried; ++offset) {
    const auto date = base::add_days(today, offset);
    if (!date) {
      return std::nullopt;
    }
    const base::LocalDateTime local{static_cast<int>(date->year()),
                                    static_cast<unsigned>(date->month()),
                                    static_cast<unsigned>(date->day()),
                                    time.hour,
                                    time.minute,
                                    0};
    const auto instant = zone.instant_of(local);
    if (instant && *instant > now) {
      return writable(*instant);
    }
  }
  return std::nullopt;
}

}  // namespace

std::chrono::seconds every_step(const EverySchedule& every) {
  // The minimum of 1 keeps next_every from dividing by zero, and widening before the
  // multiplication keeps large minute counts from wrapping at 32 bits.
  return std::chrono::seconds(std::int64_t{std::max<std::uint32_t>(every.minutes, 1)} * 60);
}

std::optional<sys_seconds> next_run_at(const Schedule& schedule, sys_seconds anchor,
                                       sys_seconds now, const LocalZone& zone) {
  if (const auto* every = std::get_if<EverySchedule>(&schedule)) {
    return next_every(*every, anchor, now);
  }
  // A further schedule kind needs its own branch above, because std::get throws when the variant
  // holds another type.
  return next_daily(std::get<DailySchedule>(schedule), now, zone);
}

}  // namespace mirevast::automation
