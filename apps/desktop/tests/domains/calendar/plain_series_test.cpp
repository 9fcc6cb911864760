// Plain rules of days and weeks stepped by date arithmetic against the recurrence engine: the
// same readings from the first one and from a window kept to, the same end, the same cost per
// step; and the rules written any other way are left to the engine.

#include "domains/calendar/plain_series.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "platform/linux/engines_on_first_use.hpp"
#include "platform/windowed_series_steps.hpp"

namespace mirevast::calendar {
namespace {

// The yardstick of the comparison: it takes the same rule text, first reading and date-only flag
// as plain_series_rule, so both can be asked alike.
const platform::SeriesRules kEngine =
    platform::series_rules_on_first_use(MIREVAST_ENGINE_MODULE_DIR);

// Readings become text such as 20240305T090000, so that a failed comparison prints two legible
// dates. The fifteen characters and the closing null fit the buffer.
std::string text_of(const base::LocalDateTime& t) {
  char out[32];
  std::snprintf(out, sizeof out, "%04d%02u%02uT%02u%02u%02u", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return out;
}

// The reference points into the object that rule.steps owns, so it must not be kept once the rule
// is assigned anew.
platform::WindowedSeriesSteps& windowed(platform::SeriesRule& rule) {
  auto* steps = dynamic_cast<platform::WindowedSeriesSteps*>(rule.steps.get());
  EXPECT_NE(steps, nullptr);
  return *steps;
}

// Up to `most` readings, the walk kept within from and to when `from` is given.
std::vector<std::string> readings(platform::SeriesRule& rule, std::size_t most,
                                  const std::optional<base::LocalDateTime>& from = std::nullopt,
                                  const base::LocalDateTime& to = {2030, 1, 1, 0, 0, 0}) {
  // The window is set before the first next(), so the whole walk is kept to it.
  if (from) {
    windowed(rule).walk_within(*from, to);
  }
  std::vector<std::string> read;
  // A rule such as FREQ=DAILY has no end of its own; `most` stops its walk. Reading uses the rule
  // up: a second call goes on where this one stopped.
  while (read.size() < most) {
    const auto next = rule.steps->next();
    if (!next) {
      break;
    }
    read.push_back(text_of(*next));
  }
  return read;
}

struct Plain {
  std::string rule;
  base::LocalDateTime first;
  bool date_only = false;
};

TEST(PlainSeries, StepsAsTheEngineSteps) {
  // The two rules from 5 August 1997 differ only in WKST, which decides the weeks that INTERVAL=2
  // leaves out: with MO the readings are 5, 10, 19 and 24 August, with SU 5, 17, 19 and 31 August.
  const std::vector<Plain> rules = {
      {"FREQ=DAILY", {2024, 3, 20, 8, 0, 0}},
      {"FREQ=DAILY;INTERVAL=3", {2023, 12, 30, 18, 0, 0}},
      {"FREQ=DAILY;COUNT=5", {2024, 2, 27, 9, 30, 0}},
      {"FREQ=DAILY;BYDAY=MO", {2024, 3, 20, 8, 0, 0}},
      {"FREQ=DAILY;INTERVAL=2;BYDAY=MO,WE,FR;COUNT=5", {2024, 3, 20, 8, 0, 0}},
      {"FREQ=DAILY;UNTIL=20240305T080000Z", {2024, 3, 3, 9, 0, 0}},
      {"FREQ=WEEKLY", {2024, 1, 8, 9, 0, 0}},
      {"FREQ=WEEKLY;INTERVAL=2", {2024, 3, 20, 0, 0, 0}, true},
      {"FREQ=WEEKLY;BYDAY=MO;COUNT=3", {2024, 3, 20, 8, 0, 0}},
      {"FREQ=WEEKLY;BYDAY=MO,WE;COUNT=3", {2024, 3, 19, 8, 0, 0}},
      {"FREQ=WEEKLY;BYDAY=SU,MO;WKST=MO", {2024, 3, 20, 8, 0, 0}},
      {"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SU;WKST=MO", {1997, 8, 5, 9, 0, 0}},
      {"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SU;WKST=SU", {1997, 8, 5, 9, 0, 0}},
      {"FREQ=WEEKLY;INTERVAL=3;BYDAY=SA,TH,MO;WKST=WE;UNTIL=20250101", {2023, 5, 2, 7, 15, 0}},
      {"FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", {1990, 1, 1, 9, 0, 0}},
      {"FREQ=DAILY;INTERVAL=7;BYDAY=MO", {2024, 3, 20, 8, 0, 0}},  // never a Monday
      {"FREQ=DAILY;BYDAY=SA,SU;COUNT=4", {2024, 2, 28, 0, 0, 0}, true},
      {"FREQ=WEEKLY;UNTIL=20240402", {2024, 2, 29, 23, 30, 0}},
  };
  for (Plain c : rules) {
    auto plain = plain_series_rule(c.rule, c.first, c.date_only);
    auto engine = kEngine(c.rule, c.first, c.date_only);
    ASSERT_TRUE(plain) << c.rule;
    // The engine's answer has two layers, and both must hold before **engine is read below.
    ASSERT_TRUE(engine && *engine) << c.rule;
    EXPECT_EQ(windowed(*plain).step(), windowed(**engine).step()) << c.rule;
    EXPECT_EQ(windowed(*plain).readings_per_step(), windowed(**engine).readings_per_step())
        << c.rule;
    // Asserted, not expected: the block below looks only at plain's end before it reads the
    // engine's as well.
    ASSERT_EQ(plain->end.has_value(), (*engine)->end.has_value()) << c.rule;
    if (plain->end) {
      EXPECT_EQ(text_of(plain->end->reading), text_of((*engine)->end->reading)) << c.rule;
      // UNTIL=20240402 and UNTIL=20240305T080000Z differ in kind as well as in moment, which the
      // text of the reading alone would not show.
      EXPECT_EQ(plain->end->date_only, (*engine)->end->date_only) << c.rule;
      EXPECT_EQ(plain->end->utc, (*engine)->end->utc) << c.rule;
    }
    EXPECT_EQ(readings(*plain, 40), readings(**engine, 40)) << c.rule;
    // Kept to a window, as the reader keeps every walk.
    for (const base::LocalDateTime& from :
         {base::LocalDateTime{2024, 2, 19, 12, 0, 0}, base::LocalDateTime{1997, 9, 1, 0, 0, 0}}) {
      // From 19 February 2024 this reaches 22 March 2025, 398 calendar days, so the cap of 400
      // below cuts off no daily walk. The window from 1997 closes in March 1998, before the rules
      // that begin in 2023 or 2024 have their first reading.
      const base::LocalDateTime to{from.year + 1, 3, 22, 23, 59, 59};
      // Both rules are built afresh for each window, because the walks before have already moved
      // their steps on.
      plain = plain_series_rule(c.rule, c.first, c.date_only);
      engine = kEngine(c.rule, c.first, c.date_only);
      EXPECT_EQ(readings(*plain, 400, from, to), readings(**engine, 400, from, to))
          << c.rule << " from " << text_of(from);
    }
  }
}

TEST(PlainSeries, LeavesEveryOtherRuleToTheEngine) {
  // Valid rules such as FREQ=MONTHLY stand beside broken ones such as INTERVAL=0 or an UNTIL on 30
  // February: the refusal says only that date arithmetic does not take the rule, not that it is
  // wrong.
  for (const char* rule : {
           "FREQ=MONTHLY",
           "FREQ=YEARLY",
           "FREQ=HOURLY",
           "freq=daily",
           "FREQ=DAILY;",
           "FREQ=DAILY;BYHOUR=9",
           "FREQ=WEEKLY;BYDAY=1MO",
           "FREQ=WEEKLY;BYDAY=mo",
           "FREQ=WEEKLY;BYDAY=MO,MO",
           "FREQ=WEEKLY;BYDAY=",
           "FREQ=DAILY;FREQ=WEEKLY",
           "FREQ=DAILY;INTERVAL=0",
           "FREQ=DAILY;INTERVAL=40000",
           "FREQ=DAILY;COUNT=0",
           "FREQ=DAILY;COUNT=3;UNTIL=20240321T000000Z",
           "FREQ=DAILY;UNTIL=20240230",
           "FREQ=DAILY;WKST=XX",
           "FREQ=DAILY;X-NAME=1",
           "INTERVAL=2",
       }) {
    EXPECT_FALSE(plain_series_rule(rule, {2024, 3, 20, 8, 0, 0}, false)) << rule;
  }
}

}  // namespace
}  // namespace mirevast::calendar
