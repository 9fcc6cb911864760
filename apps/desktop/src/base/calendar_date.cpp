/*
 * Reads date texts into checked calendar dates, writes them back in two forms and moves them by
 * days. Reading checks the shape first, then the digits, then whether the day exists. Moving a
 * date works on day counts from 1970-01-01, so month lengths and leap years need no code here.
 */
#include "base/calendar_date.hpp"

#include <fmt/format.h>

#include <ctime>

namespace mirevast::base {

namespace {

// Signs and spaces are refused like any other non-digit. An empty text would give 0 and a very
// long one would overflow; the caller passes exactly two or four characters.
std::optional<int> digits(std::string_view text) {
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<std::chrono::year_month_day> parse_calendar_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return std::nullopt;
  }
  const auto year = digits(text.substr(0, 4));
  const auto month = digits(text.substr(5, 2));
  const auto day = digits(text.substr(8, 2));
  if (!year || !month || !day) {
    return std::nullopt;
  }
  // Building the date checks nothing: month 13 or February 30 is held as given until ok() rejects
  // it.
  const std::chrono::year_month_day date{std::chrono::year(*year),
                                         std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  if (!date.ok()) {
    return std::nullopt;
  }
  return date;
}

std::string calendar_date_text(std::chrono::year_month_day date) {
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

std::string german_date_text(std::chrono::year_month_day date) {
  return fmt::format("{:02}.{:02}.{:04}", static_cast<unsigned>(date.day()),
                     static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
}

std::optional<std::chrono::year_month_day> add_days(std::chrono::year_month_day date,
                                                    long long days) {
  const long long start = std::chrono::sys_days(date).time_since_epoch().count();
  // The calendar of year_month_day ends at the years -32767 and 32767.
  const long long first =
      std::chrono::sys_days(std::chrono::year::min() / 1 / 1).time_since_epoch().count();
  const long long last =
      std::chrono::sys_days(std::chrono::year::max() / 12 / 31).time_since_epoch().count();
  // Compares with the distance left to either end instead of adding first, so a huge `days` cannot
  // overflow the sum.
  if ((days > 0 && days > last - start) || (days < 0 && days < first - start)) {
    return std::nullopt;
  }
  return std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(start + days)));
}

std::string local_today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0: 124 and 0 stand for January 2024.
  return calendar_date_text(std::chrono::year(local.tm_year + 1900) /
                            static_cast<unsigned>(local.tm_mon + 1) /
                            static_cast<unsigned>(local.tm_mday));
}

}  // namespace mirevast::base
