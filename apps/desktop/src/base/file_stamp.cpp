/*
 * Writes a moment as a UTC stamp without fractions, so two moments in one second can come out
 * alike.
 */
#include "base/file_stamp.hpp"

#include <fmt/chrono.h>

#include <ctime>

namespace mirevast::base {

std::string utc_file_stamp(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return fmt::format("{:%Y%m%d-%H%M%S}", utc);
}

}  // namespace mirevast::base
