#include "base/rfc3339_time.hpp"

#include <fmt/format.h>

namespace mirevast::base {

namespace {

std::string fraction_text(std::int64_t nanos, bool microseconds) {
  if (microseconds) {
    return fmt::format(".{:06}", nanos / 1'000);
  }
  if (nanos == 0) {
    return "";
  }
  if (nanos % 1'000'000 == 0) {
    return fmt::format(".{:03}", nanos / 1'000'000);
  }
  if (nanos % 1'000 == 0) {
    return fmt::format(".{:06}", nanos / 1'000);
  }
  return fmt::format(".{:09}", nanos);
}

}  // namespace

std::string format_utc(std::chrono::sys_time<std::chrono::nanoseconds> moment, Rfc3339Form form) {
  using namespace std::chrono;
  auto day = floor<days>(moment);
  year_month_day date{day};
  hh_mm_ss time{moment - day};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}{}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     time.hours().count(), time.minutes().count(), time.seconds().count(),
                     fraction_text(time.subseconds().count(), form.microseconds),
                     form.zone_letter ? "Z" : "+00:00");
}

}  // namespace mirevast::base
