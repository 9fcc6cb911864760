#include "base/rfc3339_time.hpp"

#include <fmt/format.h>

namespace mirevast::base {

namespace {

using namespace std::chrono;

// 0000-01-01T00:00:00Z and 10000-01-01T00:00:00Z in milliseconds since 1970.
constexpr std::int64_t kFirstWritable = -62'167'219'200'000;
constexpr std::int64_t kPastWritable = 253'402'300'800'000;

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

std::string format_day_and_time(sys_days day, nanoseconds since_midnight, Rfc3339Form form) {
  year_month_day date{day};
  hh_mm_ss time{since_midnight};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}{}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     time.hours().count(), time.minutes().count(), time.seconds().count(),
                     fraction_text(time.subseconds().count(), form.microseconds),
                     form.zone_letter ? "Z" : "+00:00");
}

}  // namespace

std::string format_utc(sys_time<nanoseconds> moment, Rfc3339Form form) {
  const auto day = floor<days>(moment);
  return format_day_and_time(day, moment - day, form);
}

std::optional<std::string> format_utc_millis(std::int64_t millis) {
  if (millis < kFirstWritable || millis >= kPastWritable) {
    return std::nullopt;
  }
  const sys_time<milliseconds> moment{milliseconds(millis)};
  const auto day = floor<days>(moment);
  return format_day_and_time(day, duration_cast<nanoseconds>(moment - day), {});
}

}  // namespace mirevast::base
