#include "base/utc_time_text.hpp"

#include "base/calendar_date.hpp"
#include "base/rfc3339_time.hpp"

namespace mirevast::base {

namespace {

using namespace std::chrono;

// The two digits at `at` as a number, when they are digits and at most `most`.
std::optional<int> two_digits(std::string_view text, std::size_t at, int most) {
  if (at + 2 > text.size()) {
    return std::nullopt;
  }
  const char tens = text[at];
  const char ones = text[at + 1];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') {
    return std::nullopt;
  }
  const int value = (tens - '0') * 10 + (ones - '0');
  return value <= most ? std::optional<int>(value) : std::nullopt;
}

// "YYYY-MM-DD?HH:MM:SS" with any one separator byte, read as a moment without offset.
std::optional<sys_seconds> date_and_time(std::string_view text) {
  if (text.size() < 19 || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  const auto date = parse_calendar_date(text.substr(0, 10));
  const auto hour = two_digits(text, 11, 23);
  const auto minute = two_digits(text, 14, 59);
  const auto second = two_digits(text, 17, 59);
  if (!date || !hour || !minute || !second) {
    return std::nullopt;
  }
  return sys_days{*date} + hours(*hour) + minutes(*minute) + seconds(*second);
}

}  // namespace

std::optional<sys_time<milliseconds>> parse_rfc3339_millis(std::string_view text) {
  // The peers write the "T"; a blank there is SQLite's form, not theirs.
  if (text.size() > 10 && text[10] == ' ') {
    return std::nullopt;
  }
  const auto moment = read_rfc3339(text);
  if (!moment) {
    return std::nullopt;
  }
  return sys_time<milliseconds>(moment->second) + floor<milliseconds>(moment->fraction);
}

std::optional<sys_seconds> parse_sql_utc_time(std::string_view text) {
  if (text.size() != 19 || text[10] != ' ') {
    return std::nullopt;
  }
  return date_and_time(text);
}

}  // namespace mirevast::base
