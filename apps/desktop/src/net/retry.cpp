/*
 * Decides whether a failed request deserves another attempt and reads the wait from a
 * "Retry-After" value. Digits alone are taken as seconds; other text has to match the fixed-width
 * HTTP date exactly.
 */
#include "net/retry.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace mirevast::net {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::sys_seconds;
using std::chrono::system_clock;

// Far past any wait a caller honours, and small enough to count in milliseconds.
constexpr std::int64_t kLongestSeconds = 1'000'000'000;

// Digits only, so a sign or a blank inside the field makes it invalid. The widths used here, 2 and
// 4, cannot overflow an int.
std::optional<int> number_at(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) {
    return std::nullopt;
  }
  int value = 0;
  for (const char c : text.substr(at, count)) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<unsigned> month_at(std::string_view text, std::size_t at) {
  constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const auto found = std::ranges::find(kMonths, text.substr(at, 3));
  if (found == kMonths.end()) {
    return std::nullopt;
  }
  return static_cast<unsigned>(found - kMonths.begin()) + 1;
}

// The preferred HTTP date form, "Sun, 06 Nov 1994 08:49:37 GMT"; the weekday is not checked.
std::optional<sys_seconds> http_date(std::string_view text) {
  // The length test comes first: it makes the fixed positions below, and the substr in month_at,
  // lie inside the text.
  if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' ||
      text[16] != ' ' || text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT") {
    return std::nullopt;
  }
  const auto day = number_at(text, 5, 2);
  const auto month = month_at(text, 8);
  const auto year = number_at(text, 12, 4);
  const auto hour = number_at(text, 17, 2);
  const auto minute = number_at(text, 20, 2);
  const auto second = number_at(text, 23, 2);
  // Second 60 is let through for a leap second; 23:59:60 comes out as the next midnight.
  if (!day || !month || !year || !hour || !minute || !second || *hour > 23 || *minute > 59 ||
      *second > 60) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(*month),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // Refuses days the calendar lacks, such as 00 or 31 Feb.
  if (!date.ok()) {
    return std::nullopt;
  }
  return std::chrono::sys_days(date) + std::chrono::hours(*hour) + std::chrono::minutes(*minute) +
         seconds(*second);
}

}  // namespace

bool worth_retrying(const std::expected<HttpResponse, HttpError>& outcome) {
  if (!outcome) {
    // A repeat would meet the same body limit or the same address rule again.
    return outcome.error().kind != HttpErrorKind::too_large &&
           outcome.error().cause != HttpCause::insecure_address;
  }
  return outcome->status == 429 || (outcome->status >= 500 && outcome->status <= 599);
}

std::optional<milliseconds> retry_after(std::string_view value, system_clock::time_point now) {
  if (!value.empty() && std::ranges::all_of(value, [](char c) { return c >= '0' && c <= '9'; })) {
    // from_chars leaves `delay` untouched when the number does not fit, so twenty nines keep this
    // start value; 5000000000 does fit and is cut down by the min below.
    std::int64_t delay = kLongestSeconds;
    std::from_chars(value.data(), value.data() + value.size(), delay);  // too long: the longest
    return std::chrono::duration_cast<milliseconds>(seconds(std::min(delay, kLongestSeconds)));
  }
  const auto when = http_date(value);
  if (!when) {
    return std::nullopt;
  }
  // With `now` at 08:49:30 a date of 08:49:37 gives 7000 ms.
  return std::max(milliseconds(0), std::chrono::duration_cast<milliseconds>(*when - now));
}

}  // namespace mirevast::net
