#pragma once
// Local wall-clock times in named time zones turned into UTC instants, on the system's tzdata
// through GLib. Only names that tzdata.zi lists are looked up: GLib would otherwise take a
// name such as "../x" or ":Europe/Berlin" as a file to open. Each zone is loaded once and kept
// for the run. A time in a daylight-saving gap moves forward by the gap's length; a time the
// clocks pass twice takes its earlier instant. The same rules place a time in a zone given by its
// offsets alone.

#include <chrono>
#include <compare>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mirevast::base {

// A date and time of day without zone; fields as written, checked by the conversions. Readings
// order as the clock runs.
struct LocalDateTime {
  int year = 0;
  unsigned month = 0, day = 0, hour = 0, minute = 0, second = 0;

  friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
};

enum class ZoneFault {
  unknown_zone,  // the name is not a zone of the database
  unplaceable,   // the time exists in no offset of the zone
};

// Whether tzdata.zi lists the name as a zone or a link, letter case included.
bool is_zone_name(std::string_view name);

// The instant of a local time in the named zone; an impossible date or time is unplaceable.
std::expected<std::chrono::sys_seconds, ZoneFault> local_time_to_instant(
    std::string_view zone, const LocalDateTime& local);

// A zone known only by its offset (seconds east of UTC) at each instant (seconds since 1970):
// one a calendar file defines itself.
using ZoneOffsets = std::function<std::int64_t(std::int64_t utc_seconds)>;

// The same in such a zone, with the same rules for a gap and a repeated hour.
std::expected<std::chrono::sys_seconds, ZoneFault> local_time_to_instant(
    const ZoneOffsets& offset_at, const LocalDateTime& local);

// The same in the machine's own zone: for times that name none.
std::expected<std::chrono::sys_seconds, ZoneFault> system_local_time_to_instant(
    const LocalDateTime& local);

// The same, but a time the clocks skip (a daylight-saving gap) is unplaceable instead of moved:
// for schedules that pass over such a day.
std::expected<std::chrono::sys_seconds, ZoneFault> local_time_to_exact_instant(
    std::string_view zone, const LocalDateTime& local);
std::expected<std::chrono::sys_seconds, ZoneFault> system_local_time_to_exact_instant(
    const LocalDateTime& local);

// What the clocks of the named zone, or of the machine's own, show at an instant.
std::expected<LocalDateTime, ZoneFault> local_time_of(std::string_view zone,
                                                      std::chrono::sys_seconds instant);
LocalDateTime system_local_time_of(std::chrono::sys_seconds instant);

// The zone the Windows name stands for ("W. Europe Standard Time" → "Europe/Berlin").
std::optional<std::string> zone_for_windows_name(std::string_view windows_name);

// A reading taken as a UTC clock's, and what a UTC clock reads at an instant: for times written
// with "Z" and for all-day dates, which no zone moves.
std::chrono::sys_seconds utc_instant_of(const LocalDateTime& reading);
LocalDateTime utc_reading_of(std::chrono::sys_seconds instant);

// A local time that really exists on the calendar (30 February and 25:00 do not).
bool is_valid_local_time(const LocalDateTime& local);

// For the benchmark: a lookup that loads the zone afresh instead of using the cache.
std::expected<std::chrono::sys_seconds, ZoneFault> local_time_to_instant_uncached(
    std::string_view zone, const LocalDateTime& local);

}  // namespace mirevast::base
