/*
 * Reads dates, date-times and UTC offsets by fixed character positions, after checking length and
 * digits. Values that do not fit yield none instead of a partial reading.
 */
#include "domains/calendar/ics_times.hpp"

#include <algorithm>

#include "base/unicode_space.hpp"

namespace mirevast::calendar {

namespace {

bool all_digits(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// The caller must have checked that the range lies within the text and holds digits only.
unsigned number_at(std::string_view text, std::size_t from, std::size_t count) {
  unsigned value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return value;
}

std::optional<IcsTime> read_date(std::string_view value) {
  if (value.size() != 8 || !all_digits(value)) {
    return std::nullopt;
  }
  IcsTime time;
  time.local = {static_cast<int>(number_at(value, 0, 4)), number_at(value, 4, 2),
                number_at(value, 6, 2)};
  time.date_only = true;
  // Eight digits are not yet a date: "20250230" has the right shape and is refused here.
  if (!base::is_valid_local_time(time.local)) {
    return std::nullopt;
  }
  return time;
}

std::optional<IcsTime> read_date_time(const IcsProperty& property, std::string_view value) {
  // The length is tested first, which keeps the index and both substr calls within the text.
  const bool shaped = value.size() >= 15 && value[8] == 'T' && all_digits(value.substr(0, 8)) &&
                      all_digits(value.substr(9, 6));
  if (!shaped) {
    return std::nullopt;
  }
  IcsTime time;
  time.local = {static_cast<int>(number_at(value, 0, 4)),
                number_at(value, 4, 2),
                number_at(value, 6, 2),
                number_at(value, 9, 2),
                number_at(value, 11, 2),
                number_at(value, 13, 2)};
  if (!base::is_valid_local_time(time.local)) {
    return std::nullopt;
  }
  time.utc = value.back() == 'Z';
  // Kept even beside a "Z"; which of the two counts is left to the caller. It is a view, valid
  // only as long as the property's text.
  time.tzid = first_param(property, "TZID");
  return time;
}

}  // namespace

std::optional<IcsTime> read_time_value(const IcsProperty& property, std::string_view value) {
  value = base::trim_white_space(value);
  // VALUE=DATE is binding: a value with a time part then fails the length check in read_date.
  // Without it, eight characters alone mark a date.
  if (const auto kind = first_param(property, "VALUE"); kind && same_ascii_letters(*kind, "DATE")) {
    return read_date(value);
  }
  if (value.size() == 8) {
    return read_date(value);
  }
  return read_date_time(property, value);
}

std::optional<std::int64_t> read_utc_offset(std::string_view value) {
  value = base::trim_white_space(value);
  if ((value.size() != 5 && value.size() != 7) || (value[0] != '+' && value[0] != '-') ||
      !all_digits(value.substr(1))) {
    return std::nullopt;
  }
  // "+0100" gives 1 * 3600 = 3600, and "-053000" gives 5 * 3600 + 30 * 60 + 0 = 19800, negated
  // below.
  const std::int64_t seconds = number_at(value, 1, 2) * 3600 + number_at(value, 3, 2) * 60 +
                               (value.size() == 7 ? number_at(value, 5, 2) : 0);
  return value[0] == '-' ? -seconds : seconds;
}

}  // namespace mirevast::calendar
