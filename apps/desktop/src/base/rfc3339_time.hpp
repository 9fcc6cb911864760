#pragma once
// Moments as RFC 3339 texts in UTC: seconds always, a fraction only when the moment has one
// (3, 6 or 9 digits, as few as show it exactly), and the offset written "+00:00".

#include <chrono>
#include <string>

namespace mirevast::base {

std::string format_utc(std::chrono::sys_time<std::chrono::nanoseconds> moment);

}  // namespace mirevast::base
