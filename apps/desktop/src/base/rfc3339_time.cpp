/*
 * Converts between RFC 3339 text and moments in UTC. Reading moves one position through the text:
 * each helper advances it past what it accepted, and validity is decided after the parts have been
 * tried. Writing splits a moment into a day and the time since its midnight, which
 * format_day_and_time turns into digits, with the fraction and zone that the form asks for.
 */
#include "base/rfc3339_time.hpp"

#include <fmt/format.h>

namespace mirevast::base {

namespace {

// 0000-01-01T00:00:00Z and 10000-01-01T00:00:00Z in milliseconds since 1970.
constexpr std::int64_t kFirstWritable = -62'167'219'200'000;
constexpr std::int64_t kPastWritable = 253'402'300'800'000;

// The fixed forms write their digits even for zero and cut what is finer; microseconds win when
// both are set. Otherwise the shortest of 0, 3, 6 or 9 digits that loses nothing is used:
// 500'000'000 gives ".500", 120'000 gives ".000120" and 1'500 gives ".000001500".
std::string fraction_text(std::int64_t nanos, Rfc3339Form form) {
  if (form.microseconds) {
    return fmt::format(".{:06}", nanos / 1'000);
  }
  if (form.milliseconds) {
    return fmt::format(".{:03}", nanos / 1'000'000);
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

// `value` in `width` digits with leading zeros, then `after` unless it is NUL.
void append_field(std::string& text, long value, int width, char after) {
  // Bounds the width at four, the year's. Digits are filled from the right, so 7 in width 2
  // becomes "07"; a value with more digits than the width would lose its leading ones.
  char digits[4];
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  text.append(digits, static_cast<std::size_t>(width));
  if (after != '\0') {
    text += after;
  }
}

// Digit by digit, not through a format string: a calendar's series write one of these for
// every start and end of hundreds of thousands of occurrences. Years are 0000 to 9999.
std::string format_day_and_time(std::chrono::sys_days day, std::chrono::nanoseconds since_midnight,
                                Rfc3339Form form) {
  const std::chrono::year_month_day date{day};
  // Expects a time from zero up to, but not including, 24 hours. The callers ensure this by
  // rounding the day down.
  const std::chrono::hh_mm_ss time{since_midnight};
  std::string text;
  text.reserve(32);
  append_field(text, static_cast<int>(date.year()), 4, '-');
  append_field(text, static_cast<unsigned>(date.month()), 2, '-');
  append_field(text, static_cast<unsigned>(date.day()), 2, 'T');
  append_field(text, time.hours().count(), 2, ':');
  append_field(text, time.minutes().count(), 2, ':');
  append_field(text, time.seconds().count(), 2, '\0');
  text += fraction_text(time.subseconds().count(), form);
  text += form.zone_letter ? "Z" : "+00:00";
  return text;
}

// The number of `count` digits at `at`, moving past them; none when one is not a digit.
std::optional<int> digits_at(std::string_view text, std::size_t& at, std::size_t count) {
  if (at + count > text.size()) {
    return std::nullopt;
  }
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  // Moves only once all digits were read, so a failure leaves the position where it was.
  at += count;
  return value;
}

// Accepts one character out of the choices and steps over it; at the end of the text or on another
// character nothing moves.
bool take(std::string_view text, std::size_t& at, std::string_view choices) {
  if (at < text.size() && choices.find(text[at]) != std::string_view::npos) {
    ++at;
    return true;
  }
  return false;
}

// Any number of digits, as RFC 3339 allows; those past the ninth are cut, not rounded.
std::optional<std::chrono::nanoseconds> fraction_at(std::string_view text, std::size_t& at) {
  // A missing fraction is valid and means zero, but a point without a digit after it is refused
  // below.
  if (!take(text, at, ".")) {
    return std::chrono::nanoseconds(0);
  }
  std::int64_t nanos = 0;
  std::size_t count = 0;
  // Digits past the ninth are still stepped over, so that the offset is looked for behind them.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++count) {
    if (count < 9) {
      nanos = nanos * 10 + (text[at] - '0');
    }
  }
  if (count == 0) {
    return std::nullopt;
  }
  // Scales a short fraction up to nanoseconds: ".5" is read as 5 and multiplied by ten eight
  // times, giving 500'000'000.
  for (; count < 9; ++count) {
    nanos *= 10;
  }
  return std::chrono::nanoseconds(nanos);
}

// East of UTC is positive.
std::optional<std::chrono::minutes> offset_at(std::string_view text, std::size_t& at) {
  if (take(text, at, "Zz")) {
    return std::chrono::minutes(0);
  }
  // The sign has to be noted before take moves past it.
  const bool west = at < text.size() && text[at] == '-';
  if (!take(text, at, "+-")) {
    return std::nullopt;
  }
  const auto hours = digits_at(text, at, 2);
  const bool colon = take(text, at, ":");
  const auto minutes = digits_at(text, at, 2);
  if (!hours || !colon || !minutes || *hours > 23 || *minutes > 59) {
    return std::nullopt;
  }
  // "+05:30" gives 330 minutes and "-05:30" gives -330.
  const std::chrono::minutes offset(*hours * 60 + *minutes);
  return west ? -offset : offset;
}

}  // namespace

std::optional<Rfc3339Moment> read_rfc3339(std::string_view text) {
  using namespace std::chrono;
  std::size_t at = 0;
  // The steps run on even after one has failed. What they then read does not matter, since a
  // single failure refuses the whole text.
  const auto y = digits_at(text, at, 4);
  const bool dash1 = take(text, at, "-");
  const auto mo = digits_at(text, at, 2);
  const bool dash2 = take(text, at, "-");
  const auto d = digits_at(text, at, 2);
  const bool parted = take(text, at, "Tt ");
  const auto h = digits_at(text, at, 2);
  const bool colon1 = take(text, at, ":");
  const auto mi = digits_at(text, at, 2);
  const bool colon2 = take(text, at, ":");
  const auto s = digits_at(text, at, 2);
  if (!y || !dash1 || !mo || !dash2 || !d || !parted || !h || !colon1 || !mi || !colon2 || !s) {
    return std::nullopt;
  }
  const year_month_day date{year(*y), month(static_cast<unsigned>(*mo)),
                            day(static_cast<unsigned>(*d))};
  const auto fraction = fraction_at(text, at);
  const auto offset = fraction ? offset_at(text, at) : std::nullopt;
  // The date check refuses days such as 30 February, and the last condition refuses anything left
  // after the offset. Second 60 is let in for leap seconds.
  if (!date.ok() || *h > 23 || *mi > 59 || *s > 60 || !offset || at != text.size()) {
    return std::nullopt;
  }
  // Local time minus its offset is UTC: 12:00:00+02:00 becomes 10:00:00. A second of 60 rolls
  // over, so 23:59:60 equals the next midnight. The fraction stays separate, which lets whole
  // seconds cover all four-digit years.
  return Rfc3339Moment{sys_days(date) + hours(*h) + minutes(*mi) + seconds(*s) - *offset,
                       *fraction};
}

std::optional<std::chrono::sys_time<std::chrono::nanoseconds>> parse_rfc3339(
    std::string_view text) {
  const auto moment = read_rfc3339(text);
  if (!moment) {
    return std::nullopt;
  }
  return moment->second + moment->fraction;
}

std::string format_utc(std::chrono::sys_time<std::chrono::nanoseconds> moment, Rfc3339Form form) {
  // Rounding down, not towards zero, keeps the rest positive before 1970: one nanosecond before
  // the epoch is the previous day at 23:59:59.999999999.
  const auto day = std::chrono::floor<std::chrono::days>(moment);
  return format_day_and_time(day, moment - day, form);
}

std::optional<std::string> utc_instant_text(std::chrono::sys_seconds instant) {
  using namespace std::chrono;
  const auto millis = duration_cast<milliseconds>(instant.time_since_epoch()).count();
  // The upper bound is exclusive: the last second of 9999 passes, the next one is refused because
  // its year needs five digits.
  if (millis < kFirstWritable || millis >= kPastWritable) {
    return std::nullopt;
  }
  // By the day: nanoseconds since 1970 do not reach the years before 1678.
  const auto day = floor<days>(instant);
  return format_day_and_time(day, duration_cast<nanoseconds>(instant - day), {.zone_letter = true});
}

std::optional<std::string> format_utc_millis(std::int64_t millis) {
  using namespace std::chrono;
  // Has to come before the split, since the year field holds exactly four digits and no sign.
  if (millis < kFirstWritable || millis >= kPastWritable) {
    return std::nullopt;
  }
  const sys_time<milliseconds> moment{milliseconds(millis)};
  const auto day = floor<days>(moment);
  return format_day_and_time(day, duration_cast<nanoseconds>(moment - day), {});
}

}  // namespace mirevast::base
