// Schedules as stored and entered: the one compact form, reading in any key order with repeats
// refused, the refusals of validate_schedule, the German descriptions, and next_run_at on the
// "every" grid and on daily times across Berlin's daylight-saving nights.

#include "domains/automation/schedule.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/rfc3339_time.hpp"
#include "base/zone_time.hpp"
#include "domains/automation/next_run.hpp"
#include "domains/automation/run_slot.hpp"

namespace mirevast::automation {
namespace {

using std::chrono::sys_seconds;

// Runs tables of cases through the schedule functions, from reading and checking the stored text
// to working out the next run and the slot of an overdue one. Instants are written as RFC 3339
// text in UTC, turned into seconds for the call and back into text for the comparison, so a
// failure prints readable times. Daily times are read on Berlin's clock, which is one hour ahead
// of UTC in winter and two in summer. The current time is an argument throughout, so no result
// depends on when the tests run.
sys_seconds at(std::string_view text) {
  return std::chrono::floor<std::chrono::seconds>(base::parse_rfc3339(text).value());
}

// An absent instant and one that cannot be written get words of their own, so either shows up as a
// plain mismatch and not as an exception.
std::string text_of(std::optional<sys_seconds> instant) {
  return instant ? base::utc_instant_text(*instant).value_or("unwritable") : "none";
}

const LocalZone& berlin() {
  // Looked up once and kept until the program ends, so the reference handed out stays valid for
  // every case.
  static const auto zone = named_zone("Europe/Berlin");
  return *zone;
}

// Reading checks the form and leaves the meaning to validate_schedule: 0 minutes and "nicht
// geprüft" are read as they stand, blanks around a time included. Minutes must be a whole number
// that fits 32 bits, so 4294967295 is read and 4294967296 refused. An unknown key such as "x" is
// passed over, while a repeated known key is refused even though each value would do by itself.
TEST(AutomationSchedule, ReadsTheTaggedFormInAnyOrderAndRefusesTheRest) {
  struct Case {
    std::string_view text;
    std::optional<Schedule> expected;
  };
  for (const Case& c : {
           Case{R"({"kind":"every","minutes":30})", EverySchedule{30}},
           Case{R"( {"minutes":5,"x":[1],"kind":"every"} )", EverySchedule{5}},
           Case{R"({"kind":"every","minutes":0})", EverySchedule{0}},
           Case{R"({"kind":"every","minutes":4294967295})", EverySchedule{4294967295u}},
           Case{R"({"kind":"daily","at":" 08:30 "})", DailySchedule{" 08:30 "}},
           Case{R"({"kind":"daily","at":"nicht geprüft"})", DailySchedule{"nicht geprüft"}},
           Case{R"({"kind":"Every","minutes":30})", std::nullopt},
           Case{R"({"minutes":30})", std::nullopt},
           Case{R"({"kind":"every"})", std::nullopt},
           Case{R"({"kind":"every","minutes":-1})", std::nullopt},
           Case{R"({"kind":"every","minutes":1.5})", std::nullopt},
           Case{R"({"kind":"every","minutes":4294967296})", std::nullopt},
           Case{R"({"kind":"every","minutes":"30"})", std::nullopt},
           Case{R"({"kind":"every","minutes":5,"minutes":6})", std::nullopt},
           Case{R"({"kind":"daily","at":"08:00","at":"09:00"})", std::nullopt},
           Case{R"({"kind":"daily","at":8})", std::nullopt},
           Case{R"({"kind":"every","minutes":5} x)", std::nullopt},
           Case{"{}", std::nullopt},
           Case{"kein JSON", std::nullopt},
       }) {
    const auto read = parse_schedule(c.text);
    // No expected schedule means the text must be refused. The wording of the error is left open.
    if (c.expected) {
      ASSERT_TRUE(read) << c.text << ": " << read.error();
      EXPECT_EQ(*read, *c.expected) << c.text;
    } else {
      EXPECT_FALSE(read) << c.text;
    }
  }
}

// The time is written as held, with its leading blank, and a quote inside it is escaped so that
// the result stays valid JSON.
TEST(AutomationSchedule, WritesTagFirstWithoutBlanks) {
  EXPECT_EQ(write_schedule(EverySchedule{30}), R"({"kind":"every","minutes":30})");
  EXPECT_EQ(write_schedule(DailySchedule{" 08:30"}), R"({"kind":"daily","at":" 08:30"})");
  EXPECT_EQ(write_schedule(DailySchedule{"8\"30"}), R"({"kind":"daily","at":"8\"30"})");
}

// An empty result means accepted. Minutes run from 1 to 10080, which is seven days of 1440. A time
// may have blanks around it and single digits, as in "8:5", but no seconds and no hour 24. The
// refusal quotes the text untrimmed, so " 8.30" keeps its blank inside the quotation marks.
TEST(AutomationSchedule, ValidatesMinutesAndTimesOfDay) {
  struct Case {
    Schedule schedule;
    std::optional<std::string> refusal;
  };
  for (const Case& c : {
           Case{EverySchedule{0}, "Alle 0 Minuten geht nicht — erlaubt sind 1 bis 10080."},
           Case{EverySchedule{1}, std::nullopt},
           Case{EverySchedule{10080}, std::nullopt},
           Case{EverySchedule{10081}, "Alle 10081 Minuten geht nicht — erlaubt sind 1 bis 10080."},
           Case{DailySchedule{" 08:30 "}, std::nullopt},
           Case{DailySchedule{"8:5"}, std::nullopt},
           Case{DailySchedule{"23:59"}, std::nullopt},
           Case{DailySchedule{"24:00"}, "„24:00“ ist keine Uhrzeit der Form 08:30."},
           Case{DailySchedule{"08:30:00"}, "„08:30:00“ ist keine Uhrzeit der Form 08:30."},
           Case{DailySchedule{"08:60"}, "„08:60“ ist keine Uhrzeit der Form 08:30."},
           Case{DailySchedule{" 8.30"}, "„ 8.30“ ist keine Uhrzeit der Form 08:30."},
           Case{DailySchedule{""}, "„“ ist keine Uhrzeit der Form 08:30."},
       }) {
    EXPECT_EQ(validate_schedule(c.schedule), c.refusal) << write_schedule(c.schedule);
  }
}

// Minutes that divide by 60 are told in hours: 1440 becomes 24 and 10080 becomes 168, while 90
// stays in minutes. One minute has its own wording, one hour has not. The daily text is inserted
// untrimmed, hence the two blanks before 08:30.
TEST(AutomationSchedule, DescribesInGerman) {
  EXPECT_EQ(describe_schedule(EverySchedule{1}), "jede Minute");
  EXPECT_EQ(describe_schedule(EverySchedule{60}), "alle 1 Stunden");
  EXPECT_EQ(describe_schedule(EverySchedule{90}), "alle 90 Minuten");
  EXPECT_EQ(describe_schedule(EverySchedule{1440}), "alle 24 Stunden");
  EXPECT_EQ(describe_schedule(EverySchedule{10080}), "alle 168 Stunden");
  EXPECT_EQ(describe_schedule(DailySchedule{" 08:30"}), "täglich um  08:30");
}

// The next run lies strictly after now: on a 30-minute grid from 10:00, a call at exactly 10:30
// gives 11:00. Before the anchor the answer is the anchor itself. An interval of 0 counts as one
// minute, so 10:00:30 leads to 10:01. For daily times the offset of the day found counts: 08:00 in
// Berlin is 06:00 UTC in June and 07:00 UTC in January.
TEST(AutomationSchedule, NextRunOnTheGridAndOnBerlinsClock) {
  struct Case {
    Schedule schedule;
    std::string_view anchor, now, expected;
  };
  for (const Case& c : {
           Case{EverySchedule{30}, "2025-01-10T10:00:00Z", "2025-01-10T10:00:00Z",
                "2025-01-10T10:30:00Z"},
           Case{EverySchedule{30}, "2025-01-10T10:00:00Z", "2025-01-10T10:29:59Z",
                "2025-01-10T10:30:00Z"},
           Case{EverySchedule{30}, "2025-01-10T10:00:00Z", "2025-01-10T10:30:00Z",
                "2025-01-10T11:00:00Z"},
           Case{EverySchedule{30}, "2025-01-10T10:00:00Z", "2025-01-10T09:59:00Z",
                "2025-01-10T10:00:00Z"},
           Case{EverySchedule{0}, "2025-01-10T10:00:00Z", "2025-01-10T10:00:30Z",
                "2025-01-10T10:01:00Z"},
           // Across the spring-forward night the grid stays in UTC.
           Case{EverySchedule{60}, "2025-03-30T00:00:00Z", "2025-03-30T00:30:00Z",
                "2025-03-30T01:00:00Z"},
           // Clocks jump from 02:00 to 03:00 on 30 March: that day has no 02:30.
           Case{DailySchedule{"02:30"}, "2025-01-01T00:00:00Z", "2025-03-29T12:00:00Z",
                "2025-03-31T00:30:00Z"},
           // 02:30 happens twice on 26 October: the first, still in summer time.
           Case{DailySchedule{"02:30"}, "2025-01-01T00:00:00Z", "2025-10-25T12:00:00Z",
                "2025-10-26T00:30:00Z"},
           Case{DailySchedule{"08:00"}, "2025-01-01T00:00:00Z", "2025-06-02T05:59:00Z",
                "2025-06-02T06:00:00Z"},
           Case{DailySchedule{"08:00"}, "2025-01-01T00:00:00Z", "2025-06-02T06:00:00Z",
                "2025-06-03T06:00:00Z"},
           Case{DailySchedule{"23:59"}, "2025-01-01T00:00:00Z", "2025-01-15T22:58:00Z",
                "2025-01-15T22:59:00Z"},
           Case{DailySchedule{"23:59"}, "2025-01-01T00:00:00Z", "2025-01-15T22:59:30Z",
                "2025-01-16T22:59:00Z"},
           // A stored time that does not read runs at 08:00.
           Case{DailySchedule{"kaputt"}, "2025-01-01T00:00:00Z", "2025-01-15T12:00:00Z",
                "2025-01-16T07:00:00Z"},
       }) {
    EXPECT_EQ(text_of(next_run_at(c.schedule, at(c.anchor), at(c.now), berlin())), c.expected)
        << write_schedule(c.schedule) << " at " << c.now;
  }
}

// The newest slot that is not after now is run, and those from the stored next run up to it are
// counted as missed. With 09:00 stored and 12:30 now, 12:00 runs, 09:00, 10:00 and 11:00 make
// three, and 13:00 is next. The seventy days give 70 times 1440, or 100800. Off the grid, 09:10 is
// run itself because the grid slot before 09:30 is the earlier 09:00, and the next run returns to
// the grid at 10:00.
TEST(AutomationRunSlot, CountsPassedSlotsWithoutReplayingThem) {
  struct Case {
    Schedule schedule;
    std::string_view anchor, stored_next, now;
    std::string_view slot;
    std::uint32_t missed;
    std::string_view next;
  };
  for (const Case& c : {
           Case{EverySchedule{60}, "2025-01-10T06:00:00Z", "2025-01-10T09:00:00Z",
                "2025-01-10T12:30:00Z", "2025-01-10T12:00:00Z", 3, "2025-01-10T13:00:00Z"},
           Case{EverySchedule{60}, "2025-01-10T06:00:00Z", "2025-01-10T09:00:00Z",
                "2025-01-10T09:00:00Z", "2025-01-10T09:00:00Z", 0, "2025-01-10T10:00:00Z"},
           Case{EverySchedule{60}, "2025-01-10T06:00:00Z", "2025-01-10T09:00:00Z",
                "2025-01-10T10:59:59Z", "2025-01-10T10:00:00Z", 1, "2025-01-10T11:00:00Z"},
           // Seventy days of a one-minute job: the exact count in one step.
           Case{EverySchedule{1}, "2025-01-01T00:00:00Z", "2025-01-01T00:01:00Z",
                "2025-03-12T00:01:30Z", "2025-03-12T00:01:00Z", 100800, "2025-03-12T00:02:00Z"},
           // A next run off the grid is run as it stands.
           Case{EverySchedule{60}, "2025-01-10T06:00:00Z", "2025-01-10T09:10:00Z",
                "2025-01-10T09:30:00Z", "2025-01-10T09:10:00Z", 0, "2025-01-10T10:00:00Z"},
           Case{DailySchedule{"08:00"}, "2025-01-01T00:00:00Z", "2025-01-10T07:00:00Z",
                "2025-01-13T12:00:00Z", "2025-01-13T07:00:00Z", 3, "2025-01-14T07:00:00Z"},
       }) {
    const auto slot =
        resolve_run_slot(c.schedule, at(c.anchor), at(c.stored_next), at(c.now), berlin());
    // An empty result means nothing is due. The checks below read through the optional, so the
    // test has to stop here.
    ASSERT_TRUE(slot) << c.now;
    EXPECT_EQ(text_of(slot->slot), c.slot) << c.now;
    EXPECT_EQ(slot->missed, c.missed) << c.now;
    EXPECT_EQ(text_of(slot->next), c.next) << c.now;
  }
  // The stored run is one second ahead of now, so there is no slot to run yet.
  EXPECT_FALSE(resolve_run_slot(EverySchedule{60}, at("2025-01-10T06:00:00Z"),
                                at("2025-01-10T09:00:01Z"), at("2025-01-10T09:00:00Z"), berlin()));
  // The note brings its own leading blank and is empty for zero, so it can be put straight behind
  // an outcome text. One missed slot takes the singular.
  EXPECT_EQ(missed_slots_note(0), "");
  EXPECT_EQ(missed_slots_note(1), " (1 Termin dazwischen verpasst — nicht nachgeholt)");
  EXPECT_EQ(missed_slots_note(2), " (2 Termine dazwischen verpasst — nicht nachgeholt)");
}

}  // namespace
}  // namespace mirevast::automation
