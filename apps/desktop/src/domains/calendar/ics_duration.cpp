#include "domains/calendar/ics_duration.hpp"

#include "base/unicode_space.hpp"

namespace mirevast::calendar {

namespace {

// Larger numbers are no length anyone writes, and their sums stay far from overflowing.
constexpr std::int64_t kLargestNumber = 100'000'000;

// The number before a unit letter: weeks and days before the T, hours, minutes and seconds
// after it; false for a letter out of its place.
bool add_unit(IcsDuration& length, std::int64_t number, char unit, bool in_time) {
  if (!in_time && (unit == 'W' || unit == 'D')) {
    length.days += number * (unit == 'W' ? 7 : 1);
    return true;
  }
  if (in_time && (unit == 'H' || unit == 'M' || unit == 'S')) {
    length.exact += std::chrono::seconds(number * (unit == 'H' ? 3600 : unit == 'M' ? 60 : 1));
    return true;
  }
  return false;
}

}  // namespace

std::optional<IcsDuration> read_ics_duration(std::string_view value) {
  value = base::trim_white_space(value);
  if (!value.empty() && value.front() == '+') {
    value.remove_prefix(1);
  }
  if (value.size() < 3 || value.front() != 'P') {
    return std::nullopt;
  }
  value.remove_prefix(1);
  IcsDuration length;
  bool in_time = false;
  bool any = false;
  std::int64_t number = -1;
  for (const char c : value) {
    if (c >= '0' && c <= '9') {
      number = (number < 0 ? 0 : number) * 10 + (c - '0');
      if (number > kLargestNumber) {
        return std::nullopt;
      }
      continue;
    }
    if (c == 'T' && number < 0 && !in_time) {
      in_time = true;
      continue;
    }
    if (number < 0) {
      return std::nullopt;
    }
    if (!add_unit(length, number, c, in_time)) {
      return std::nullopt;
    }
    number = -1;
    any = true;
  }
  if (!any || number >= 0) {
    return std::nullopt;
  }
  return length;
}

}  // namespace mirevast::calendar
