/*
 * Makes texts from raw cell values by trying strict parses and keeping the input when none fits.
 * date_number_text asks serial_date_text for a day first and hands the value to number_text when
 * there is none.
 */
#include "platform/linux/workbook/workbook_values.hpp"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "base/calendar_date.hpp"

namespace mirevast::platform::workbook {

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

// The whole text must be the number: "12a", a leading blank or plus sign and an empty text give
// none.
template <typename T>
std::optional<T> whole_match(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::string shortest_fixed(double value) {
  // The largest finite double has 309 digits before the point, so fixed notation fits.
  char buffer[400];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace

std::optional<std::string> serial_date_text(double serial, DateSystem system) {
  // 2958465 is 9999-12-31 in either system's reach.
  if (!(serial >= 0) || serial >= 2958466) {
    return std::nullopt;
  }
  const auto days = static_cast<std::int64_t>(std::floor(serial));
  sys_days date;
  if (system == DateSystem::from_1904) {
    date = sys_days(year(1904) / month(1) / day(1)) + std::chrono::days(days);
  } else if (days == 0 || days == 60) {
    return std::nullopt;  // "0 January 1900" and the false 29 February 1900
  } else {
    // The false leap day shifts every later serial by one.
    const sys_days start = sys_days(year(1899) / month(12) / day(days < 60 ? 31 : 30));
    // Serial 59 is 1899-12-31 plus 59 days, 1900-02-28; serial 61 is 1899-12-30 plus 61 days,
    // 1900-03-01.
    date = start + std::chrono::days(days);
  }
  const year_month_day calendar(date);
  // Reached in the 1904 system, where the highest serials let through above run past the year
  // 9999.
  if (calendar.year() > year(9999)) {
    return std::nullopt;
  }
  return base::calendar_date_text(calendar);
}

std::string number_text(std::string_view value) {
  // Tried before double, which would round whole numbers beyond 2^53.
  if (const auto integer = whole_match<std::int64_t>(value)) {
    return std::to_string(*integer);
  }
  if (const auto number = whole_match<double>(value)) {
    return shortest_fixed(*number);
  }
  return std::string(value);
}

std::string date_number_text(std::string_view value, DateSystem system) {
  if (const auto number = whole_match<double>(value)) {
    if (auto date = serial_date_text(*number, system)) {
      return std::move(*date);
    }
  }
  return number_text(value);
}

std::string iso_date_text(std::string_view value) {
  const std::string_view day_part = value.substr(0, 10);
  const bool rest_is_time = value.size() == 10 || value[10] == 'T' || value[10] == ' ';
  if (rest_is_time && base::parse_calendar_date(day_part)) {
    return std::string(day_part);
  }
  return std::string(value);
}

}  // namespace mirevast::platform::workbook
