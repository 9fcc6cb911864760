/*
 * Checks the date and time texts given to the calendar and turns them into UTC instant texts. Days
 * and wall-clock times are read strictly by two shared readers, on which the period bounds and the
 * event times are built. period_start_instant() does no checking of its own, so a bound has to
 * pass check_period_bound() first. Separate from these, new_event_token() makes a token from the
 * clock and random letters.
 */
#include "domains/calendar/event_time.hpp"

#include <openssl/rand.h>

#include <fmt/core.h>
#include <array>
#include <chrono>
#include <cstdint>

#include "base/calendar_date.hpp"
#include "base/rfc3339_time.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::calendar {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Accepts digits alone, without sign or space. The caller must ensure that from + count lies
// within the text, as the index is not checked.
std::optional<unsigned> digits_at(std::string_view text, std::size_t from, std::size_t count) {
  unsigned value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (!is_digit(text[i])) {
      return std::nullopt;
    }
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return value;
}

// In UTF-8, the bytes after the first one of a character have 10 as their top two bits.
bool is_continuation_byte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::expected<std::string, CalendarError> all_day_time(std::string_view value) {
  // Such a byte at position 10 means that the cut after ten bytes would split a character, so the
  // value is refused before cutting.
  if (value.size() > 10 && is_continuation_byte(value[10])) {
    return std::unexpected(calendar_error(CalendarError::Kind::bad_date, std::string(value)));
  }
  // Whatever follows the first ten bytes is ignored: "2024-03-05T09:30" gives
  // "2024-03-05T00:00:00Z". The midnight is written as UTC without looking at the event's zone.
  const auto date = read_calendar_day(value.substr(0, 10));
  if (!date) {
    return std::unexpected(calendar_error(CalendarError::Kind::bad_date, std::string(value)));
  }
  return base::calendar_date_text(*date) + "T00:00:00Z";
}

constexpr std::string_view kTokenLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// One byte at a time, dropping those at or past the largest multiple of 62 that fits.
char random_token_letter() {
  // 256 % 62 is 8, so the limit is 248, four full rounds of the 62 letters. Bytes 248 to 255 would
  // otherwise make the first eight letters more likely.
  constexpr unsigned kLimit = 256 - 256 % kTokenLetters.size();
  while (true) {
    unsigned char byte = 0;
    // A failed draw is repeated like a rejected byte, so a letter is never taken from a byte that
    // was not filled.
    if (RAND_bytes(&byte, 1) == 1 && byte < kLimit) {
      return kTokenLetters[byte % kTokenLetters.size()];
    }
  }
}

}  // namespace

std::optional<std::chrono::year_month_day> read_calendar_day(std::string_view text) {
  const auto date = base::parse_calendar_date(text);
  if (!date || static_cast<int>(date->year()) < 1) {
    return std::nullopt;
  }
  return date;
}

// "2024-02-28" gives "2024-02-29". There is none for "9999-12-31", as the next year no longer fits
// four digits.
std::optional<std::string> next_calendar_day(std::string_view day) {
  if (day.size() != 10) {
    return std::nullopt;
  }
  const auto date = read_calendar_day(day);
  if (!date) {
    return std::nullopt;
  }
  const auto next = base::add_days(*date, 1);
  if (!next || static_cast<int>(next->year()) > 9999) {
    return std::nullopt;
  }
  return base::calendar_date_text(*next);
}

std::optional<base::LocalDateTime> read_local_date_time(std::string_view text) {
  // The length is tested first, which makes the fixed positions read here and below valid. The
  // accepted forms are "2024-03-05T09:30" and "2024-03-05T09:30:15", without zone mark or
  // fraction.
  if ((text.size() != 16 && text.size() != 19) || text[4] != '-' || text[7] != '-' ||
      text[10] != 'T' || text[13] != ':' || (text.size() == 19 && text[16] != ':')) {
    return std::nullopt;
  }
  const auto year = digits_at(text, 0, 4);
  const auto month = digits_at(text, 5, 2);
  const auto day = digits_at(text, 8, 2);
  const auto hour = digits_at(text, 11, 2);
  const auto minute = digits_at(text, 14, 2);
  const auto second = text.size() == 19 ? digits_at(text, 17, 2) : std::optional<unsigned>(0);
  if (!year || !month || !day || !hour || !minute || !second) {
    return std::nullopt;
  }
  const base::LocalDateTime local{static_cast<int>(*year), *month, *day, *hour, *minute, *second};
  // Digits alone do not make a real time, so the fields are checked together; year 0000 is refused
  // separately.
  if (*year < 1 || !base::is_valid_local_time(local)) {
    return std::nullopt;
  }
  return local;
}

std::expected<void, CalendarError> check_period_bound(std::string_view bound) {
  // One closing Z is dropped before the check. The size test also keeps back() from being called
  // on an empty bound.
  const std::string_view time =
      bound.size() > 10 && bound.back() == 'Z' ? bound.substr(0, bound.size() - 1) : bound;
  const bool real = time.size() == 10 ? read_calendar_day(time).has_value()
                                      : read_local_date_time(time).has_value();
  if (!real) {
    return std::unexpected(calendar_error(CalendarError::Kind::bad_date, std::string(bound)));
  }
  return {};
}

std::string period_start_instant(std::string_view bound) {
  std::string instant(bound.size() > 10 && bound.back() == 'Z' ? bound.substr(0, bound.size() - 1)
                                                               : bound);
  // Each step brings the text to the length the next one expects: "2024-03-05" becomes
  // "2024-03-05T00:00", then "2024-03-05T00:00:00", then gets its Z. A bound without Z is thus
  // taken as UTC, not converted.
  if (instant.size() == 10) {
    instant += "T00:00";
  }
  if (instant.size() == 16) {
    instant += ":00";
  }
  instant += 'Z';
  return instant;
}

std::expected<std::string, CalendarError> normalize_event_time(std::string_view value,
                                                               std::string_view zone,
                                                               bool all_day) {
  const std::string_view trimmed = base::trim_white_space(value);
  if (all_day) {
    return all_day_time(trimmed);
  }
  const auto local = read_local_date_time(trimmed);
  if (!local) {
    return std::unexpected(calendar_error(CalendarError::Kind::bad_time, std::string(trimmed)));
  }
  const auto instant = base::local_time_to_instant(zone, *local);
  if (!instant) {
    // An unknown zone is reported apart from a reading that the zone cannot place; both errors
    // carry the zone's name, not the time.
    const auto kind = instant.error() == base::ZoneFault::unknown_zone
                          ? CalendarError::Kind::unknown_zone
                          : CalendarError::Kind::unplaceable_time;
    return std::unexpected(calendar_error(kind, std::string(zone)));
  }
  auto text = base::utc_instant_text(*instant);
  // A time may be placeable and still have no instant text, which is reported as a bad time.
  if (!text) {
    return std::unexpected(calendar_error(CalendarError::Kind::bad_time, std::string(trimmed)));
  }
  return std::move(*text);
}

std::string new_event_token() {
  using namespace std::chrono;
  const auto since = system_clock::now().time_since_epoch();
  // A clock set before 1970 counts as zero, since a negative count would turn into a huge number
  // in the unsigned cast below.
  const auto nanos = since.count() < 0 ? 0 : duration_cast<nanoseconds>(since).count();
  std::string token = fmt::format("{:x}-", static_cast<std::uint64_t>(nanos));
  // Eight letters out of 62 keep tokens apart that are made at the same clock reading.
  for (int i = 0; i < 8; ++i) {
    token += random_token_letter();
  }
  return token;
}

}  // namespace mirevast::calendar
