#pragma once
// Moments as RFC 3339 texts in UTC: seconds always, a fraction only when the moment has one
// (3, 6 or 9 digits, as few as show it exactly), and the offset written "+00:00". Log lines and
// peers that want the zone letter get "Z", log lines always six digits, and
// claims that must tell two runs of one second apart always three. Read back from any
// RFC 3339 text. The one writer and the one reader of these texts: the stored "Z" form
// (utc_instant_text) and the peers' milliseconds (parse_rfc3339_millis) are forms of these.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirevast::base {

struct Rfc3339Form {
  bool zone_letter = false;   // "Z" in place of "+00:00"
  bool microseconds = false;  // always six digits, the rest cut off
  bool milliseconds = false;  // always three digits, the rest cut off
};

std::string format_utc(std::chrono::sys_time<std::chrono::nanoseconds> moment,
                       Rfc3339Form form = {});

// The stored form of an instant: "2024-05-01T07:30:00Z"; none outside the years 0000 to 9999.
std::optional<std::string> utc_instant_text(std::chrono::sys_seconds instant);

// A peer's milliseconds since 1970 in the form above; none outside the years 0000 to 9999,
// which a four-digit year cannot write (nanoseconds would not even reach them).
std::optional<std::string> format_utc_millis(std::int64_t millis);

// "YYYY-MM-DDTHH:MM:SS", a fraction (any number of digits, cut to nanoseconds), then "Z" or
// "±HH:MM"; the date and the time may also be parted by "t" or a blank, and "z" stands for "Z".
// None for anything else, a day the month does not have included.
std::optional<std::chrono::sys_time<std::chrono::nanoseconds>> parse_rfc3339(std::string_view text);

// The same reading with the second and its fraction apart, so that every year from 0000 to 9999
// fits (nanoseconds since 1970 reach only the years 1678 to 2261).
struct Rfc3339Moment {
  std::chrono::sys_seconds second;
  std::chrono::nanoseconds fraction;  // below one second
};
std::optional<Rfc3339Moment> read_rfc3339(std::string_view text);

}  // namespace mirevast::base
