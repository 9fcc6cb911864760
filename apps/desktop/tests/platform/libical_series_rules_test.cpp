// The recurrence engine's walk kept within two readings: from the first it yields what a walk
// from the series' first reading yields from there, for rules of days and of seconds, minutes and
// hours (which it moves by whole periods, and weeks where parts pick hours or weekdays); a rule
// that counts its occurrences or picks days of a month refuses to skip but still counts; what
// one step may look at; and a rule whose parts refuse every reading ends at the second one at
// once.

#include "platform/linux/libical_series_rules.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/windowed_series_steps.hpp"

namespace mirevast::platform {
namespace {

// libical's steps can be kept to a window.
WindowedSeriesSteps* windowed(const SeriesRule& rule) {
  auto* steps = dynamic_cast<WindowedSeriesSteps*>(rule.steps.get());
  EXPECT_NE(steps, nullptr);
  return steps;
}

std::string text_of(const base::LocalDateTime& t) {
  char out[32];
  std::snprintf(out, sizeof out, "%04d%02u%02uT%02u%02u%02u", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return out;
}

// The first five readings at or after `target`, walked from the first reading or skipped to.
std::vector<std::string> readings_from(std::string_view rule, const base::LocalDateTime& first,
                                       const base::LocalDateTime& target, bool skip) {
  auto read = libical_series_rule(rule, first, false);
  EXPECT_TRUE(read);
  if (!read) {
    return {};
  }
  if (skip) {
    EXPECT_TRUE(windowed(*read)->walk_within(target, {2030, 1, 1, 0, 0, 0})) << rule;
  }
  std::vector<std::string> readings;
  while (readings.size() < 5) {
    const auto next = read->steps->next();
    if (!next) {
      break;
    }
    if (!(*next < target)) {
      readings.push_back(text_of(*next));
    }
  }
  return readings;
}

TEST(LibicalSeriesRules, SkippingYieldsWhatTheWalkYields) {
  const base::LocalDateTime target{2024, 2, 19, 12, 0, 0};
  struct Case {
    std::string rule;
    base::LocalDateTime first;
  };
  for (const Case& c : {
           Case{"FREQ=WEEKLY;BYDAY=MO,WE", {2020, 1, 6, 9, 0, 0}},
           Case{"FREQ=MONTHLY;BYMONTHDAY=31", {2021, 1, 31, 9, 0, 0}},
           Case{"FREQ=YEARLY;BYMONTH=2;BYDAY=-1MO", {2000, 2, 28, 8, 0, 0}},
           Case{"FREQ=SECONDLY;INTERVAL=13", {2024, 2, 18, 0, 0, 7}},
           Case{"FREQ=MINUTELY;INTERVAL=7;BYHOUR=12,13", {2023, 11, 1, 0, 3, 0}},
           Case{"FREQ=HOURLY;INTERVAL=5;BYDAY=MO,TU", {2022, 1, 1, 1, 30, 0}},
           Case{"FREQ=HOURLY;INTERVAL=25", {1970, 1, 1, 0, 0, 0}},
           Case{"FREQ=DAILY;INTERVAL=3", {2023, 12, 30, 18, 0, 0}},
           Case{"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,FR", {2023, 5, 2, 7, 15, 0}},
       }) {
    const auto walked = readings_from(c.rule, c.first, target, false);
    EXPECT_EQ(walked.size(), 5u) << c.rule;
    EXPECT_EQ(readings_from(c.rule, c.first, target, true), walked) << c.rule;
  }
}

TEST(LibicalSeriesRules, ACountedRuleRefusesToSkipAndStillCounts) {
  auto read = libical_series_rule("FREQ=DAILY;COUNT=3", {2024, 3, 1, 9, 0, 0}, false);
  ASSERT_TRUE(read);
  EXPECT_EQ(windowed(*read)->step(), std::chrono::days(1));
  EXPECT_FALSE(windowed(*read)->walk_within({2024, 3, 2, 12, 0, 0}, {2025, 1, 1, 0, 0, 0}));
  for (const unsigned day : {1u, 2u, 3u}) {
    EXPECT_EQ(read->steps->next()->day, day);
  }
  EXPECT_FALSE(read->steps->next());
  // Hours picked on days of a month: no shift of the walk keeps them, so it is not moved.
  auto monthly = libical_series_rule("FREQ=HOURLY;BYMONTHDAY=1", {2024, 1, 1, 9, 0, 0}, false);
  ASSERT_TRUE(monthly);
  EXPECT_FALSE(windowed(*monthly)->walk_within({2024, 3, 2, 12, 0, 0}, {2025, 1, 1, 0, 0, 0}));
  EXPECT_EQ(monthly->steps->next()->hour, 9u);
}

// What one step may look at: the parts that pick several readings within the rule's period
// multiply; those that only refuse some of its readings do not.
TEST(LibicalSeriesRules, CountsTheReadingsOneStepMayLookAt) {
  const auto every = [](int first, int last) {
    std::string list;
    for (int i = first; i <= last; ++i) {
      list += (i > first ? "," : "") + std::to_string(i);
    }
    return list;
  };
  struct Case {
    std::string rule;
    std::int64_t readings;
  };
  for (const Case& c : {
           Case{"FREQ=YEARLY;BYMONTH=" + every(1, 12) + ";BYMONTHDAY=" + every(1, 31) + ";BYHOUR=" +
                    every(0, 23) + ";BYMINUTE=" + every(0, 59) + ";BYSECOND=" + every(0, 59),
                12LL * 31 * 24 * 60 * 60},
           Case{"FREQ=YEARLY;BYMONTH=" + every(1, 12) + ";BYMONTHDAY=" + every(1, 31), 372},
           Case{"FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", 1},
           Case{"FREQ=DAILY;BYMONTH=" + every(1, 12) + ";BYMONTHDAY=" + every(1, 31), 1},
           Case{"FREQ=DAILY;BYHOUR=9,12,15;BYMINUTE=0,30", 6},
           Case{"FREQ=WEEKLY;BYDAY=MO,WE", 2},
           Case{"FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13", 1},
           Case{"FREQ=HOURLY;BYMINUTE=0,30", 2},
           Case{"FREQ=SECONDLY;BYSECOND=1,2", 1},
       }) {
    auto read = libical_series_rule(c.rule, {2024, 3, 1, 9, 0, 0}, false);
    ASSERT_TRUE(read) << c.rule;
    EXPECT_EQ(windowed(*read)->readings_per_step(), c.readings) << c.rule;
  }
}

TEST(LibicalSeriesRules, AWalkEndsAtItsLastReading) {
  // 30 February never comes: without an end the engine would look for it minute by minute for
  // centuries.
  for (const char* rule :
       {"FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30", "FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30;COUNT=5"}) {
    auto read = libical_series_rule(rule, {2024, 3, 1, 0, 0, 0}, false);
    ASSERT_TRUE(read);
    windowed(*read)->walk_within({2024, 3, 1, 0, 0, 0}, {2024, 4, 1, 0, 0, 0});
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(read->steps->next()) << rule;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << rule;
  }
}

}  // namespace
}  // namespace mirevast::platform
