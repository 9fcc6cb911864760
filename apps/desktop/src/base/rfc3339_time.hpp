#pragma once
// Moments as RFC 3339 texts in UTC: seconds always, a fraction only when the moment has one
// (3, 6 or 9 digits, as few as show it exactly), and the offset written "+00:00". Log lines and
// peers that want the zone letter get "Z", and log lines always six digits.

#include <chrono>
#include <string>

namespace mirevast::base {

struct Rfc3339Form {
  bool zone_letter = false;   // "Z" in place of "+00:00"
  bool microseconds = false;  // always six digits, the rest cut off
};

std::string format_utc(std::chrono::sys_time<std::chrono::nanoseconds> moment,
                       Rfc3339Form form = {});

}  // namespace mirevast::base
