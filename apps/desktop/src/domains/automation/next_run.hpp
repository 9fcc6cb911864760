#pragma once
// The instant a schedule runs next: for "every", the first slot of the grid anchor + n × step
// strictly after now (the anchor itself while now is before it), counted in UTC seconds so that
// daylight saving never moves it; for "daily", the first local day whose wall-clock time exists
// and lies strictly after now (a skipped time passes the day over, a repeated one takes its
// earlier instant; a stored time that does not read runs at 08:00).

#include <chrono>
#include <optional>

#include "domains/automation/automation_time.hpp"
#include "domains/automation/schedule.hpp"

namespace mirevast::automation {

// None only when the instant cannot be written (a step count past 32 bits or a year past 9999),
// which only damaged rows or a wildly wrong clock produce.
std::optional<std::chrono::sys_seconds> next_run_at(const Schedule& schedule,
                                                    std::chrono::sys_seconds anchor,
                                                    std::chrono::sys_seconds now,
                                                    const LocalZone& zone);

// The seconds between two slots of an "every" schedule: a stored 0 counts as one minute.
std::chrono::seconds every_step(const EverySchedule& every);

}  // namespace mirevast::automation
