#include "base/utc_time_text.hpp"

#include "base/calendar_date.hpp"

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

// The fraction's first three digits as milliseconds; the rest is cut. `at` moves past it.
std::optional<milliseconds> fraction(std::string_view text, std::size_t& at) {
  if (at >= text.size() || text[at] != '.') {
    return milliseconds(0);
  }
  ++at;
  const std::size_t first = at;
  int millis = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    if (at - first < 3) {
      millis = millis * 10 + (text[at] - '0');
    }
    ++at;
  }
  const std::size_t count = at - first;
  if (count == 0) {
    return std::nullopt;
  }
  for (std::size_t padded = count; padded < 3; ++padded) {
    millis *= 10;
  }
  return milliseconds(millis);
}

// "Z" or "±HH:MM" filling the rest of the text; the offset to subtract.
std::optional<minutes> offset(std::string_view rest) {
  if (rest == "Z" || rest == "z") {
    return minutes(0);
  }
  if (rest.size() != 6 || (rest[0] != '+' && rest[0] != '-') || rest[3] != ':') {
    return std::nullopt;
  }
  const auto hour = two_digits(rest, 1, 23);
  const auto minute = two_digits(rest, 4, 59);
  if (!hour || !minute) {
    return std::nullopt;
  }
  const minutes size = hours(*hour) + minutes(*minute);
  return rest[0] == '-' ? -size : size;
}

}  // namespace

std::optional<sys_time<milliseconds>> parse_rfc3339_millis(std::string_view text) {
  if (text.size() < 20 || (text[10] != 'T' && text[10] != 't')) {
    return std::nullopt;
  }
  const auto local = date_and_time(text);
  std::size_t at = 19;
  const auto millis = fraction(text, at);
  if (!local || !millis) {
    return std::nullopt;
  }
  const auto shift = offset(text.substr(at));
  if (!shift) {
    return std::nullopt;
  }
  return sys_time<milliseconds>(*local) + *millis - *shift;
}

std::optional<sys_seconds> parse_sql_utc_time(std::string_view text) {
  if (text.size() != 19 || text[10] != ' ') {
    return std::nullopt;
  }
  return date_and_time(text);
}

}  // namespace mirevast::base
