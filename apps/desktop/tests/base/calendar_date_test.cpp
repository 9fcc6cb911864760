// Business dates: only real "YYYY-MM-DD" dates read, the German form written, and day arithmetic
// across months, leap years and the ends of what can be written.

#include "base/calendar_date.hpp"

#include <gtest/gtest.h>

namespace mirevast::base {
namespace {

// Reads dates from text, writes them back in the stored and the German form, and adds days to
// them. Text that is not exactly a real date gives nullopt, and so does a sum that cannot be
// written.
TEST(CalendarDate, ReadsOnlyRealDatesInTheStoredForm) {
  for (const char* text : {"2025-03-20", "2024-02-29", "0000-01-01", "9999-12-31"}) {
    const auto date = parse_calendar_date(text);
    ASSERT_TRUE(date) << text;
    EXPECT_EQ(calendar_date_text(*date), text);
  }
  // "+025-03-20" has the right length and would pass a number reader that accepts a sign.
  for (const char* text : {"", "15.03.2025", "2025-02-30", "2023-02-29", "2025-13-01", "2025-00-10",
                           "2025-3-20", "2025-03-20 ", " 2025-03-20", "20250320", "2025-03-2x",
                           "+025-03-20", "2025/03/20", "2025-03-20T00:00"}) {
    EXPECT_EQ(parse_calendar_date(text), std::nullopt) << text;
  }
}

TEST(CalendarDate, WritesTheGermanForm) {
  using namespace std::chrono;
  EXPECT_EQ(german_date_text(2024y / 1 / 31), "31.01.2024");
  EXPECT_EQ(german_date_text(2025y / 12 / 1), "01.12.2025");
  // The year is padded to four digits, so 33 becomes 0033.
  EXPECT_EQ(german_date_text(year(33) / 3 / 5), "05.03.0033");
}

TEST(CalendarDate, AddsDaysAcrossMonthsAndYears) {
  struct Case {
    const char* from;
    long long days;
    const char* expected;
  };
  // From 20 March, 11 of the 14 days reach the 31st and the other 3 end on 3 April.
  const Case cases[] = {
      {"2025-03-20", 14, "2025-04-03"}, {"2024-02-28", 1, "2024-02-29"},
      {"2025-02-28", 1, "2025-03-01"},  {"2025-01-01", -1, "2024-12-31"},
      {"2025-12-31", 0, "2025-12-31"},  {"2025-03-20", 365, "2026-03-20"},
  };
  for (const Case& c : cases) {
    const auto sum = add_days(*parse_calendar_date(c.from), c.days);
    ASSERT_TRUE(sum) << c.from;
    EXPECT_EQ(calendar_date_text(*sum), c.expected) << c.from << " + " << c.days;
  }
  // About 1.1 trillion days lie far beyond the year 9999, so the sum must be refused rather than
  // wrap round to a plausible date.
  EXPECT_EQ(add_days(*parse_calendar_date("2025-01-01"), 1LL << 40), std::nullopt);
  EXPECT_TRUE(parse_calendar_date(local_today()));
}

}  // namespace
}  // namespace mirevast::base
