/*
 * Writes instants as RFC 3339 text in UTC and reads such text back, checked on fixed moments. The
 * writer and the reader meet on one moment first; after that, spellings the writer never produces
 * are read to the same moment, and malformed text gives nullopt. The fraction is as short as the
 * value allows unless microseconds are asked for. The millisecond writer and the stored form
 * answer nullopt once the year leaves 0000 to 9999.
 */
#include "base/rfc3339_time.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace mirevast::base {
namespace {

TEST(Rfc3339Time, FractionOnlyAsLongAsNeeded) {
  using namespace std::chrono;
  const sys_time<nanoseconds> second = sys_days{2025y / 1 / 15} + 10h + 20min + 30s;
  struct Case {
    nanoseconds fraction;
    const char* text;
  };
  // The fraction grows in groups of three digits: 120ms is written .120 and not .12, and 1us needs
  // six digits, .000001. A whole second has no point at all.
  const Case cases[] = {
      {0ns, "2025-01-15T10:20:30+00:00"},
      {120ms, "2025-01-15T10:20:30.120+00:00"},
      {1us, "2025-01-15T10:20:30.000001+00:00"},
      {123456789ns, "2025-01-15T10:20:30.123456789+00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_utc(second + c.fraction), c.text);
  }
  EXPECT_EQ(format_utc(sys_days{1999y / 12 / 31} + 23h + 59min + 59s), "1999-12-31T23:59:59+00:00");
}

TEST(Rfc3339Time, ReadsWhatItWritesAndTheOtherForms) {
  using namespace std::chrono;
  const sys_time<nanoseconds> moment = sys_days{2025y / 3 / 4} + 17h + 5min + 9s + 120ms;
  EXPECT_EQ(parse_rfc3339(format_utc(moment)), moment);
  // Offsets are taken off to reach UTC: 19:05:09 less +02:00 and 16:35:09 less -00:30 are both
  // 17:05:09. Small t and z and a blank in place of the T are read too.
  for (const char* text : {"2025-03-04T17:05:09.12Z", "2025-03-04t17:05:09.120z",
                           "2025-03-04 19:05:09.120+02:00", "2025-03-04T16:35:09.12-00:30"}) {
    EXPECT_EQ(parse_rfc3339(text), moment) << text;
  }
  // One rule is broken per text, among them a missing offset, 30 February, a point without digits,
  // a trailing blank, hour 24 and an offset without its colon.
  for (const char* text : {"", "2025-03-04", "2025-03-04T17:05:09", "2025-02-30T00:00:00Z",
                           "2025-03-04T17:05:09.Z", "2025-03-04T17:05:09Z ", "2025-03-04T24:00:00Z",
                           "2025-03-04X17:05:09Z", "2025-03-04T17:05:09+0200"}) {
    EXPECT_EQ(parse_rfc3339(text), std::nullopt) << text;
  }
}

TEST(Rfc3339Time, ZoneLetterAndFixedMicroseconds) {
  using namespace std::chrono;
  const sys_time<nanoseconds> second = sys_days{2025y / 1 / 15} + 10h + 20min + 30s;
  EXPECT_EQ(format_utc(second, {.zone_letter = true}), "2025-01-15T10:20:30Z");
  EXPECT_EQ(format_utc(second + 120ms, {.zone_letter = true}), "2025-01-15T10:20:30.120Z");
  // Microseconds are cut, never rounded up into the next second.
  EXPECT_EQ(format_utc(second + 999999999ns, {.zone_letter = true, .microseconds = true}),
            "2025-01-15T10:20:30.999999Z");
  // With fixed microseconds a whole second still gets its six zeros, where the default leaves the
  // fraction out.
  EXPECT_EQ(format_utc(second, {.microseconds = true}), "2025-01-15T10:20:30.000000+00:00");
}

TEST(Rfc3339Time, PeerMillisecondsOnlyWithinFourDigitYears) {
  EXPECT_EQ(format_utc_millis(1'709'303'400'000), "2024-03-01T14:30:00+00:00");
  // Times before 1970 are floored to the second below: -1 is 23:59:59 plus 999 ms. Dividing toward
  // zero would leave a negative fraction.
  EXPECT_EQ(format_utc_millis(-1), "1969-12-31T23:59:59.999+00:00");
  // Years 0000 and 9999 lie far beyond what 64-bit nanoseconds reach, roughly 1677 to 2262, so
  // these counts cannot be widened to such nanoseconds on the way to text.
  EXPECT_EQ(format_utc_millis(-62'167'219'200'000), "0000-01-01T00:00:00+00:00");
  EXPECT_EQ(format_utc_millis(253'402'300'799'999), "9999-12-31T23:59:59.999+00:00");
  // One millisecond past the last moment of 9999; the next line is one before the first of 0000.
  EXPECT_EQ(format_utc_millis(253'402'300'800'000), std::nullopt);
  EXPECT_EQ(format_utc_millis(-62'167'219'200'001), std::nullopt);
  EXPECT_EQ(format_utc_millis(std::numeric_limits<std::int64_t>::max()), std::nullopt);
  EXPECT_EQ(format_utc_millis(std::numeric_limits<std::int64_t>::min()), std::nullopt);
}

TEST(Rfc3339Time, AFractionOfAnyLengthIsCutToNanoseconds) {
  using namespace std::chrono;
  const sys_time<nanoseconds> second = sys_days{2025y / 3 / 4} + 17h + 5min + 9s;
  // The tenth digit is dropped, so ...789 stays and does not become ...790. In the next text the
  // only digit that is not zero lies past the ninth place, and nothing of it is left.
  EXPECT_EQ(parse_rfc3339("2025-03-04T17:05:09.1234567899Z"), second + 123456789ns);
  EXPECT_EQ(parse_rfc3339("2025-03-04T17:05:09.000000000000001+00:00"), second);
}

TEST(Rfc3339Time, TheStoredFormHasTheZoneLetterAndFourDigitYears) {
  using namespace std::chrono;
  EXPECT_EQ(utc_instant_text(sys_days{2024y / 5 / 1} + 7h + 30min), "2024-05-01T07:30:00Z");
  EXPECT_EQ(utc_instant_text(sys_days{0y / 1 / 1}), "0000-01-01T00:00:00Z");
  EXPECT_EQ(utc_instant_text(sys_days{10000y / 1 / 1}), std::nullopt);
  EXPECT_EQ(utc_instant_text(sys_days{-1y / 12 / 31}), std::nullopt);
}

}  // namespace
}  // namespace mirevast::base
