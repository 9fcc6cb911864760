#include "base/rfc3339_time.hpp"

#include <gtest/gtest.h>

namespace mirevast::base {
namespace {

TEST(Rfc3339Time, FractionOnlyAsLongAsNeeded) {
  using namespace std::chrono;
  const sys_time<nanoseconds> second = sys_days{2025y / 1 / 15} + 10h + 20min + 30s;
  struct Case {
    nanoseconds fraction;
    const char* text;
  };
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

TEST(Rfc3339Time, ZoneLetterAndFixedMicroseconds) {
  using namespace std::chrono;
  const sys_time<nanoseconds> second = sys_days{2025y / 1 / 15} + 10h + 20min + 30s;
  EXPECT_EQ(format_utc(second, {.zone_letter = true}), "2025-01-15T10:20:30Z");
  EXPECT_EQ(format_utc(second + 120ms, {.zone_letter = true}), "2025-01-15T10:20:30.120Z");
  // Microseconds are cut, never rounded up into the next second.
  EXPECT_EQ(format_utc(second + 999999999ns, {.zone_letter = true, .microseconds = true}),
            "2025-01-15T10:20:30.999999Z");
  EXPECT_EQ(format_utc(second, {.microseconds = true}), "2025-01-15T10:20:30.000000+00:00");
}

}  // namespace
}  // namespace mirevast::base
