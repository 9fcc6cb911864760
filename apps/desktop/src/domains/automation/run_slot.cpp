/*
 * Settles what a due job does now: which slot it runs, how many slots it passed over and when it
 * runs next. Interval jobs get their slot by integer division, daily jobs by asking next_run_at
 * again and again. Both results then go through one more next_run_at call in resolve_run_slot,
 * which fills in the slot that follows.
 */
#include "domains/automation/run_slot.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <limits>

#include "domains/automation/next_run.hpp"

namespace mirevast::automation {

namespace {

using std::chrono::sys_seconds;

// A daily job's walk: one step per day, so even years away stay far below it.
constexpr std::uint32_t kMaxWalk = 100'000;

std::uint32_t clamp_count(std::int64_t count) {
  return static_cast<std::uint32_t>(
      std::clamp<std::int64_t>(count, 0, std::numeric_limits<std::uint32_t>::max()));
}

// The latest grid slot not after now; the stored next run when it is not on the grid.
RunSlot latest_every_slot(const EverySchedule& every, sys_seconds anchor, sys_seconds stored_next,
                          sys_seconds now) {
  const std::int64_t step = every_step(every).count();
  sys_seconds slot = stored_next;
  if (now >= anchor) {
    // With the anchor at 00:00, a 30-minute step, a stored next run of 00:30 and now at 01:45, the
    // division gives 3 steps, so the slot is 01:30 and two slots (00:30 and 01:00) count as
    // missed. The max keeps the slot from falling before the stored run, which would make the
    // count negative.
    slot =
        std::max(stored_next, anchor + std::chrono::seconds((now - anchor).count() / step * step));
  }
  return RunSlot{slot, clamp_count((slot - stored_next).count() / step), slot};
}

RunSlot latest_daily_slot(const Schedule& schedule, sys_seconds anchor, sys_seconds stored_next,
                          sys_seconds now, const LocalZone& zone) {
  RunSlot found{stored_next, 0, stored_next};
  for (;;) {
    const auto candidate = next_run_at(schedule, anchor, found.slot, zone);
    // Whichever condition ends the walk, `found` still holds the last slot that was not after now.
    if (!candidate || *candidate > now || found.missed == kMaxWalk) {
      return found;
    }
    found.slot = *candidate;
    ++found.missed;
  }
}

}  // namespace

std::optional<RunSlot> resolve_run_slot(const Schedule& schedule, sys_seconds anchor,
                                        sys_seconds stored_next, sys_seconds now,
                                        const LocalZone& zone) {
  if (stored_next > now) {
    return std::nullopt;
  }
  const auto* every = std::get_if<EverySchedule>(&schedule);
  RunSlot found = every ? latest_every_slot(*every, anchor, stored_next, now)
                        : latest_daily_slot(schedule, anchor, stored_next, now, zone);
  // Replaces the placeholder `next` that both helpers set to a slot already reached.
  const auto next = next_run_at(schedule, anchor, found.slot, zone);
  if (!next) {
    return std::nullopt;
  }
  found.next = *next;
  return found;
}

std::string missed_slots_note(std::uint32_t missed) {
  if (missed == 0) {
    return "";
  }
  if (missed == 1) {
    return " (1 Termin dazwischen verpasst — nicht nachgeholt)";
  }
  return fmt::format(" ({} Termine dazwischen verpasst — nicht nachgeholt)", missed);
}

}  // namespace mirevast::automation
