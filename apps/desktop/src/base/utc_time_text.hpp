#pragma once
// Reading the two forms of time that stored rows carry: RFC 3339 texts that peers send
// ("2024-03-01T14:30:00.250+01:00"), and the UTC text SQLite's datetime('now') writes
// ("2024-03-01 14:30:00"). Each reader takes only its own form, whole; anything else is none.

#include <chrono>
#include <optional>
#include <string_view>

namespace mirevast::base {

// A full RFC 3339 date-time with "T" and "Z" or a numeric offset (either letter in either
// case), its fraction cut to whole milliseconds; years 0000 to 9999. The reader of
// rfc3339_time.hpp, without the blank it also takes between date and time.
std::optional<std::chrono::sys_time<std::chrono::milliseconds>> parse_rfc3339_millis(
    std::string_view text);

// "YYYY-MM-DD HH:MM:SS" taken as UTC: no "T", no fraction, no offset.
std::optional<std::chrono::sys_seconds> parse_sql_utc_time(std::string_view text);

}  // namespace mirevast::base
