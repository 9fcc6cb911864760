/*
 * Reads UTC times from two text forms: RFC 3339, kept to the millisecond, and the date and time as
 * SQLite's clock writes them. The forms do not overlap: the first needs a T and a zone, the second
 * a blank and no zone. Text of the wrong form, or with a field out of range, gives nullopt.
 */
#include "base/utc_time_text.hpp"

#include <gtest/gtest.h>

namespace mirevast::base {
namespace {

using namespace std::chrono;

// Turns the moment into a plain count since 1970, so the table can hold numbers; a refused text
// stays nullopt.
std::optional<std::int64_t> millis(std::string_view text) {
  const auto moment = parse_rfc3339_millis(text);
  return moment ? std::optional(moment->time_since_epoch().count()) : std::nullopt;
}

TEST(UtcTimeText, Rfc3339WithOffsetFractionAndFourDigitYears) {
  // The first four texts are one instant: 15:30 less +01:00 and 13:00 less -01:30 are both 14:30
  // UTC. Fraction digits count by their place, so .2 is 200 ms.
  const struct {
    const char* text;
    std::optional<std::int64_t> millis;
  } cases[] = {
      {"2024-03-01T14:30:00Z", 1'709'303'400'000},
      {"2024-03-01t14:30:00z", 1'709'303'400'000},
      {"2024-03-01T15:30:00+01:00", 1'709'303'400'000},
      {"2024-03-01T13:00:00-01:30", 1'709'303'400'000},
      {"2024-03-01T14:30:00.250Z", 1'709'303'400'250},
      {"2024-03-01T14:30:00.2Z", 1'709'303'400'200},
      {"2024-03-01T14:30:00.123999999Z", 1'709'303'400'123},  // cut, not rounded
      {"0000-01-01T00:00:00Z", -62'167'219'200'000},
      {"9999-12-31T23:59:59.999Z", 253'402'300'799'999},
      {"2024-02-29T00:00:00Z", 1'709'164'800'000},
      // refused
      {"2023-02-29T00:00:00Z", std::nullopt},
      {"2024-03-01 14:30:00Z", std::nullopt},
      {"2024-03-01T14:30:00", std::nullopt},
      {"2024-03-01T14:30:00.Z", std::nullopt},
      {"2024-03-01T24:00:00Z", std::nullopt},
      {"2024-03-01T14:60:00Z", std::nullopt},
      {"2024-03-01T14:30:00+0100", std::nullopt},
      {"2024-03-01T14:30:00+24:00", std::nullopt},
      {"2024-03-01T14:30:00Z ", std::nullopt},
      {"10000-01-01T00:00:00Z", std::nullopt},
      {"+2024-03-01T14:30:00Z", std::nullopt},
      {"2024-3-01T14:30:00Z", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(millis(c.text), c.millis) << c.text;
  }
}

TEST(UtcTimeText, SqliteClockTextOnlyInItsOwnForm) {
  EXPECT_EQ(parse_sql_utc_time("2024-03-01 14:30:00"), sys_days{2024y / 3 / 1} + 14h + 30min);
  // Refused in turn for the T, a fraction, a zone letter, missing seconds and month 13.
  for (const char* refused : {"2024-03-01T14:30:00", "2024-03-01 14:30:00.5",
                              "2024-03-01 14:30:00Z", "2024-03-01 14:30", "2024-13-01 14:30:00"}) {
    EXPECT_EQ(parse_sql_utc_time(refused), std::nullopt) << refused;
  }
}

}  // namespace
}  // namespace mirevast::base
