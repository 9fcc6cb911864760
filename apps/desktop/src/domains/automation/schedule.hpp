#pragma once
// When a recurring job runs: every so many minutes counted from its anchor, or once a day at a
// local wall-clock time. One JSON form, tag first and compact, is both the stored column and the
// argument of automation_create: {"kind":"every","minutes":30} or {"kind":"daily","at":"08:30"}.
// Reading takes the keys in any order, ignores keys it does not know and refuses a repeated one.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/json_fwd.hpp"

namespace mirevast::automation {

struct EverySchedule {
  std::uint32_t minutes = 0;
  bool operator==(const EverySchedule&) const = default;
};

struct DailySchedule {
  std::string at;  // as entered: "08:30", blanks kept
  bool operator==(const DailySchedule&) const = default;
};

using Schedule = std::variant<EverySchedule, DailySchedule>;

// Seven days: the longest step a job may take.
inline constexpr std::uint32_t kMaxEveryMinutes = 10080;

// A stored schedule text; the error is the reader's English detail, for the log.
std::expected<Schedule, std::string> parse_schedule(std::string_view text);

// A schedule given as a JSON value (the command's argument).
std::expected<Schedule, std::string> read_schedule_value(const Json& value);

std::string write_schedule(const Schedule& schedule);

// The German refusal of a schedule that may not be stored; none when it may.
std::optional<std::string> validate_schedule(const Schedule& schedule);

// "jede Minute", "alle 2 Stunden", "alle 90 Minuten", "täglich um 08:30".
std::string describe_schedule(const Schedule& schedule);

struct TimeOfDay {
  unsigned hour = 0;
  unsigned minute = 0;
};

// A daily time, trimmed, as "%H:%M" reads it: one or two digits each, hour 0 to 23, minute 0 to
// 59, nothing after the minutes; none otherwise.
std::optional<TimeOfDay> read_time_of_day(std::string_view at);

}  // namespace mirevast::automation
