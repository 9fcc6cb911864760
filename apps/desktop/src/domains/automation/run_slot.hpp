#pragma once
// Which slot a due job runs now and how many it passed over: slots missed while the program was
// closed or the computer slept are counted, never replayed. An "every" job finds its latest slot
// in one step (anchor + ⌊(now − anchor) / step⌋ · step), so a one-minute job after months away
// costs no more than one due a minute ago; a daily job walks day by day.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "domains/automation/automation_time.hpp"
#include "domains/automation/schedule.hpp"

namespace mirevast::automation {

struct RunSlot {
  std::chrono::sys_seconds slot;
  std::uint32_t missed = 0;
  std::chrono::sys_seconds next;  // the first slot after the one run
};

// None when the stored next run lies after now, or when an instant cannot be written.
std::optional<RunSlot> resolve_run_slot(const Schedule& schedule, std::chrono::sys_seconds anchor,
                                        std::chrono::sys_seconds stored_next,
                                        std::chrono::sys_seconds now, const LocalZone& zone);

// "", " (1 Termin dazwischen verpasst — nicht nachgeholt)", " (3 Termine …)".
std::string missed_slots_note(std::uint32_t missed);

}  // namespace mirevast::automation
