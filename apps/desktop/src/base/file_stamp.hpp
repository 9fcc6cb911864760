#pragma once
// Moments in file names: "20241231-235959" in UTC, sorting as the moments do and holding no
// character a file system refuses.

#include <chrono>
#include <string>

namespace mirevast::base {

std::string utc_file_stamp(std::chrono::system_clock::time_point time);

}  // namespace mirevast::base
