// The iCalendar reader on small documents: line ends and folding, which lines open and close
// events, components inside events, dates and date-times in UTC, zones by IANA, Windows and
// prefixed name and the document's own definition, impossible values, lengths on the wall clock,
// text escapes, one event per UID, and series unfolded near a moment within the document's
// budget, by the recurrence engine or refused without it where the rule is not plain.

#include "domains/calendar/ics_reader.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/rfc3339_time.hpp"
#include "base/zone_time.hpp"
#include "domains/calendar/ics_content.hpp"
#include "platform/linux/engines_on_first_use.hpp"
#include "support/dense_calendar_rule.hpp"

namespace mirevast::calendar {
namespace {

using namespace std::chrono;

// Series are read by the recurrence engine's module beside the program.
const platform::SeriesRules kRules =
    platform::series_rules_on_first_use(MIREVAST_ENGINE_MODULE_DIR);

// 20 March 2024, 12:00 UTC: the window of its series opens on 18 February.
const sys_seconds kNow = sys_days(2024y / March / 20) + 12h;

IcsReading read_ics(std::string_view text, const SeriesLimits& limits = {}) {
  auto reading = parse_ics(kRules, text, kNow, limits);
  EXPECT_TRUE(reading) << reading.error();
  return reading.value_or(IcsReading{});
}

std::string event_with(const std::string& lines, const std::string& uid = "u1") {
  return "BEGIN:VEVENT\r\nUID:" + uid + "\r\n" + lines + "END:VEVENT\r\n";
}

std::string calendar_of(const std::string& events) {
  return "BEGIN:VCALENDAR\r\n" + events + "END:VCALENDAR\r\n";
}

std::optional<EventValues> only_event(const std::string& lines) {
  const auto events = read_ics(calendar_of(event_with(lines))).events;
  if (events.size() != 1) {
    return std::nullopt;
  }
  return events.front();
}

std::string start_of(const std::string& dtstart_line) {
  const auto event = only_event(dtstart_line + "\r\n");
  return event ? event->starts_at : "dropped";
}

std::vector<std::string> starts_of(const std::vector<EventValues>& events) {
  std::vector<std::string> starts;
  for (const EventValues& event : events) {
    starts.push_back(event.starts_at);
  }
  return starts;
}

TEST(IcsReader, ReadsLinesFoldsAndEvents) {
  const std::string text =
      "BEGIN:VCALENDAR\n"
      "BEGIN:VEVENT\r\nUID:open\r\nDTSTART:20240101T100000Z\r\n"  // never closed
      "begin:vevent\nUID:a\nDTSTART:20240102T100000Z\nDESCRIPTION:eins\r\n zwei\n\n  drei\n"
      "SUMMARY:Titel\nEnd:VEvent\n"
      "BEGIN:VEVENT \r\nUID:b\r\nDTSTART:20240103T100000Z\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\n";
  const auto events = read_ics(text).events;
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].uid, "a");
  EXPECT_EQ(events[0].summary, "Titel");
  EXPECT_EQ(events[0].description, "einszwei drei");
  EXPECT_EQ(events[0].location, std::nullopt);
}

TEST(IcsReader, ReadsDatesAndTimesAsUtc) {
  struct Case {
    std::string line;
    std::string start;
  };
  for (const Case& c : {
           Case{"DTSTART;VALUE=DATE:20240101", "2024-01-01T00:00:00Z"},
           Case{"DTSTART:20240101", "2024-01-01T00:00:00Z"},
           Case{"DTSTART:20240615T083000Z", "2024-06-15T08:30:00Z"},
           Case{"DTSTART;TZID=Europe/Berlin:20240615T083000Z", "2024-06-15T08:30:00Z"},
           Case{"DTSTART;TZID=Europe/Berlin:20240615T103000", "2024-06-15T08:30:00Z"},
           Case{"DTSTART;TZID=\"Europe/Berlin\":20240615T103000", "2024-06-15T08:30:00Z"},
           Case{"DTSTART;TZID=W. Europe Standard Time:20240615T103000", "2024-06-15T08:30:00Z"},
           Case{"DTSTART;TZID=/freeassociation.sourceforge.net/Europe/Berlin:20240615T103000",
                "2024-06-15T08:30:00Z"},
           Case{"DTSTART;TZID=/mozilla.org/20050126_1/America/New_York:20240615T103000",
                "2024-06-15T14:30:00Z"},
           Case{"DTSTART;TZID=Europe/Berlin:20240331T023000", "2024-03-31T01:30:00Z"},
           Case{"DTSTART;TZID=Europe/Berlin:20241027T023000", "2024-10-27T00:30:00Z"},
           // Names nobody knows take the time as UTC; a quoted colon is part of the name.
           Case{"DTSTART;TZID=europe/berlin:20240615T103000", "2024-06-15T10:30:00Z"},
           Case{"DTSTART;TZID=Nowhere:20240615T103000", "2024-06-15T10:30:00Z"},
           Case{"DTSTART;TZID=\"(UTC+01:00) Irgendwo\":20240615T103000", "2024-06-15T10:30:00Z"},
           // Impossible values are unusable, not stored rearranged.
           Case{"DTSTART:20241345T250000", "dropped"},
           Case{"DTSTART;TZID=Europe/Berlin:20241345T250000", "dropped"},
           Case{"DTSTART;VALUE=DATE:20240230", "dropped"},
           Case{"DTSTART;VALUE=DATE:20240101T100000", "dropped"},
           Case{"DTSTART;VALUE=DATE:2024\xc3\xa4\xc3\xa4", "dropped"},
           Case{"DTSTART:gestern", "dropped"},
       }) {
    EXPECT_EQ(start_of(c.line), c.start) << c.line;
  }
  const auto all_day = only_event("DTSTART;VALUE=DATE:20240101\r\nDTEND;VALUE=DATE:20240102\r\n");
  ASSERT_TRUE(all_day);
  EXPECT_TRUE(all_day->all_day);
  EXPECT_EQ(all_day->ends_at, "2024-01-02T00:00:00Z");
  const auto bad_end = only_event("DTSTART:20240101T100000Z\r\nDTEND:20240101T256000Z\r\n");
  ASSERT_TRUE(bad_end);
  EXPECT_EQ(bad_end->ends_at, std::nullopt);
  EXPECT_FALSE(bad_end->all_day);
}

TEST(IcsReader, CountsTheEventsOfUnknownZones) {
  const auto reading =
      read_ics(calendar_of(event_with("DTSTART;TZID=Nowhere:20240615T103000\r\n", "a") +
                           event_with("DTSTART;TZID=Europe/Berlin:20240615T103000\r\n"
                                      "DTEND;TZID=Nowhere:20240615T113000\r\n",
                                      "b") +
                           event_with("DTSTART;TZID=Europe/Berlin:20240615T103000\r\n", "c")));
  EXPECT_EQ(reading.events.size(), 3u);
  EXPECT_EQ(reading.notes.read_as_utc, 2);
  EXPECT_EQ(reading.notes.unknown_zones, (std::vector<std::string>{"Nowhere"}));
}

// New York as one Python library writes it: TZID EST, which the zone database has as a fixed
// UTC-5, with the file's own VTIMEZONE of the US summer time.
const std::string kEstOfNewYork =
    "BEGIN:VTIMEZONE\r\nTZID:EST\r\n"
    "BEGIN:STANDARD\r\nDTSTART:20071104T020000\r\nRRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11\r\n"
    "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:20070311T020000\r\nRRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\r\n"
    "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

TEST(IcsReader, ADocumentsOwnZoneWinsOverTheDatabasesOfThatName) {
  const auto events =
      read_ics(calendar_of(kEstOfNewYork + event_with("DTSTART;TZID=EST:20240701T090000\r\n", "s") +
                           event_with("DTSTART;TZID=EST:20240115T090000\r\n", "w")))
          .events;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].starts_at, "2024-07-01T13:00:00Z");
  EXPECT_EQ(events[1].starts_at, "2024-01-15T14:00:00Z");
  // Without its definition EST is the database's fixed zone.
  EXPECT_EQ(start_of("DTSTART;TZID=EST:20240701T090000"), "2024-07-01T14:00:00Z");
  // A path name stays the database's zone whatever the document says of it; a definition
  // without a usable part defines nothing.
  const std::string odd_berlin =
      "BEGIN:VTIMEZONE\r\nTZID:/freeassociation.sourceforge.net/Europe/Berlin\r\n"
      "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0500\r\n"
      "TZOFFSETTO:+0500\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
      "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nEND:STANDARD\r\n"
      "END:VTIMEZONE\r\n";
  const auto database =
      read_ics(
          calendar_of(
              odd_berlin +
              event_with(
                  "DTSTART;TZID=/freeassociation.sourceforge.net/Europe/Berlin:20240615T103000\r\n",
                  "a") +
              event_with("DTSTART;TZID=Europe/Berlin:20240615T103000\r\n", "b")))
          .events;
  ASSERT_EQ(database.size(), 2u);
  EXPECT_EQ(database[0].starts_at, "2024-06-15T08:30:00Z");
  EXPECT_EQ(database[1].starts_at, "2024-06-15T08:30:00Z");
}

TEST(IcsReader, EndsByDtendOrByDuration) {
  struct Case {
    std::string lines;
    std::optional<std::string> end;
  };
  for (const Case& c : {
           Case{"DTSTART:20240101T100000Z\r\nDURATION:PT1H30M\r\n", "2024-01-01T11:30:00Z"},
           Case{"DTSTART:20240101T100000Z\r\nDURATION:P0DT1H0M0S\r\n", "2024-01-01T11:00:00Z"},
           Case{"DTSTART:20240101T100000Z\r\nDURATION:P1W\r\n", "2024-01-08T10:00:00Z"},
           Case{"DTSTART:20240101\r\nDURATION:P2D\r\n", "2024-01-03T00:00:00Z"},
           Case{"DTSTART:20240101T100000Z\r\nDURATION:-PT15M\r\n", std::nullopt},
           Case{"DTSTART:20240101T100000Z\r\nDURATION:PT\r\n", std::nullopt},
           Case{"DTSTART:20240101T100000Z\r\nDURATION:P1H\r\n", std::nullopt},
           Case{"DTSTART:20240101T100000Z\r\nDTEND:20240101T120000Z\r\nDURATION:PT1H\r\n",
                "2024-01-01T12:00:00Z"},
           // Days and weeks on the wall clock across a change of summer time, hours exactly.
           Case{"DTSTART;TZID=Europe/Berlin:20270327T120000\r\nDURATION:P1D\r\n",
                "2027-03-28T10:00:00Z"},
           Case{"DTSTART;TZID=Europe/Berlin:20270327T120000\r\nDURATION:PT24H\r\n",
                "2027-03-28T11:00:00Z"},
           Case{"DTSTART;TZID=Europe/Berlin:20270327T120000\r\nDURATION:P1DT1H\r\n",
                "2027-03-28T11:00:00Z"},
           Case{"DTSTART;TZID=Europe/Berlin:20271030T120000\r\nDURATION:P1D\r\n",
                "2027-10-31T11:00:00Z"},
           Case{"DTSTART;TZID=Europe/Berlin:20270324T120000\r\nDURATION:P1W\r\n",
                "2027-03-31T10:00:00Z"},
           // 02:30 the next day does not exist: it moves on by the gap.
           Case{"DTSTART;TZID=Europe/Berlin:20270327T023000\r\nDURATION:P1D\r\n",
                "2027-03-28T01:30:00Z"},
       }) {
    const auto event = only_event(c.lines);
    ASSERT_TRUE(event) << c.lines;
    EXPECT_EQ(event->ends_at, c.end) << c.lines;
  }
}

TEST(IcsReader, UnescapesTextsAndKeepsAlarmsApart) {
  EXPECT_EQ(unescape_ics_text(R"(a\,b\;c\\d\ne\Nf)"), "a,b;c\\d\ne\nf");
  EXPECT_EQ(unescape_ics_text(R"(C:\Temp\)"), R"(C:\Temp\)");
  const std::string alarm =
      "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Erinnerung\r\nSUMMARY:Alarm\r\n"
      "BEGIN:X-NESTED\r\nLOCATION:innen\r\nEND:X-NESTED\r\nEND:VALARM\r\n";
  const auto before = only_event("DTSTART:20240101T100000Z\r\n" + alarm + "DESCRIPTION:Eigene\r\n");
  ASSERT_TRUE(before);
  EXPECT_EQ(before->summary, "");
  EXPECT_EQ(before->description, "Eigene");
  const auto without = only_event("DTSTART:20240101T100000Z\r\n" + alarm + "LOCATION:Raum\r\n");
  ASSERT_TRUE(without);
  EXPECT_EQ(without->description, std::nullopt);
  EXPECT_EQ(without->location, "Raum");
  // An alarm left open ends with its event.
  const auto open = only_event("DTSTART:20240101T100000Z\r\nBEGIN:VALARM\r\nDESCRIPTION:x\r\n");
  ASSERT_TRUE(open);
  EXPECT_EQ(open->description, std::nullopt);
}

TEST(IcsReader, KeepsOneEventPerUidAndItsReplacements) {
  const std::string text = calendar_of(
      event_with("RECURRENCE-ID:20240101T100000Z\r\nDTSTART:20240101T110000Z\r\nSUMMARY:Moved\r\n",
                 "single") +
      event_with("DTSTART:20240101T100000Z\r\nSUMMARY:Single\r\n", "single") +
      event_with("RECURRENCE-ID:20240115T100000Z\r\nDTSTART:20240115T120000Z\r\n", "single") +
      event_with("DTSTART:20240101T100000Z\r\nSUMMARY:First\r\n", "twice") +
      event_with("DTSTART:20240102T100000Z\r\nSUMMARY:Second\r\n", "twice") +
      event_with("DTSTART:20240103T100000Z\r\nSTATUS:CANCELLED\r\n", "cancelled") +
      event_with("RECURRENCE-ID:20240104T100000Z\r\nDTSTART:20240104T100000Z\r\n"
                 "STATUS:CANCELLED\r\n",
                 "orphan") +
      event_with("RECURRENCE-ID:kaputt\r\nDTSTART:20240105T100000Z\r\n", "unplaced"));
  const auto events = read_ics(text).events;
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].uid, "single");
  EXPECT_EQ(events[0].summary, "Moved");
  EXPECT_EQ(events[0].starts_at, "2024-01-01T11:00:00Z");
  EXPECT_EQ(events[1].uid, "single#2024-01-15T10:00:00Z");  // replaces nothing it holds
  EXPECT_EQ(events[2].uid, "twice");
  EXPECT_EQ(events[2].summary, "Second");
}

TEST(IcsReader, GivesEventsWithoutUidTheSameIdEachTime) {
  const std::string text = calendar_of(
      "BEGIN:VEVENT\r\nDTSTART:20240501T093000Z\r\nSUMMARY:Zahnarzt\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nDTSTART:20240501T093000Z\r\nSUMMARY:Zahnarzt\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nDTSTART:20240501T093000Z\r\nSUMMARY:Friseur\r\nEND:VEVENT\r\n");
  const auto first = read_ics(text).events;
  ASSERT_EQ(first.size(), 3u);
  EXPECT_TRUE(first[0].uid.starts_with("mirevast-content-")) << first[0].uid;
  EXPECT_EQ(first[1].uid, first[0].uid + "-2");
  EXPECT_NE(first[2].uid, first[0].uid);
  const auto again = read_ics(text).events;
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(again[i].uid, first[i].uid);
  }
}

TEST(IcsReader, FindsNothingInOtherText) {
  EXPECT_TRUE(read_ics("<html><body>Anmelden</body></html>").events.empty());
  EXPECT_TRUE(read_ics("BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:t\r\nEND:VTODO\r\n").events.empty());
  EXPECT_TRUE(read_ics(event_with("SUMMARY:ohne Beginn\r\n")).events.empty());
}

// The series' occurrences around kNow.
IcsReading series(const std::string& lines, const SeriesLimits& limits = {}) {
  return read_ics(calendar_of(event_with(lines, "s")), limits);
}

TEST(IcsReader, UnfoldsASeriesInItsZoneWithinTheWindow) {
  // Mondays 09:00 in Berlin since January: the window opens 31 days before kNow's day (18 Feb),
  // the clock reading stays across the change to summer time, and each hour-long occurrence is
  // its own UID.
  const auto weekly = series(
                          "DTSTART;TZID=Europe/Berlin:20240101T090000\r\nDTEND;TZID=Europe/"
                          "Berlin:20240101T100000\r\n"
                          "RRULE:FREQ=WEEKLY;BYDAY=MO\r\nSUMMARY:Runde\r\n")
                          .events;
  ASSERT_GE(weekly.size(), 7U);
  EXPECT_EQ(weekly.front().uid, "s#2024-02-19T08:00:00Z");
  EXPECT_EQ(weekly.front().ends_at, "2024-02-19T09:00:00Z");
  EXPECT_EQ(weekly.front().summary, "Runde");
  EXPECT_EQ(weekly[6].starts_at, "2024-04-01T07:00:00Z");
  EXPECT_EQ(weekly[6].ends_at, "2024-04-01T08:00:00Z");
  EXPECT_EQ(weekly.back().starts_at, "2025-03-17T08:00:00Z");  // the last Monday within 366 days

  // UNTIL in UTC is the last moment: 09:00 Berlin on 5 March is 08:00Z and still in.
  EXPECT_EQ(starts_of(series("DTSTART;TZID=Europe/Berlin:20240303T090000\r\n"
                             "RRULE:FREQ=DAILY;UNTIL=20240305T080000Z\r\n")
                          .events),
            (std::vector<std::string>{"2024-03-03T08:00:00Z", "2024-03-04T08:00:00Z",
                                      "2024-03-05T08:00:00Z"}));
  EXPECT_EQ(starts_of(series("DTSTART;VALUE=DATE:20200229\r\nRRULE:FREQ=YEARLY\r\n").events),
            (std::vector<std::string>{"2024-02-29T00:00:00Z"}));
  // A first occurrence off the rule is one all the same (RFC 5545: DTSTART is the first).
  EXPECT_EQ(starts_of(series("DTSTART:20240320T080000Z\r\n"
                             "RRULE:FREQ=WEEKLY;BYDAY=MO;UNTIL=20240402T000000Z\r\n")
                          .events),
            (std::vector<std::string>{"2024-03-20T08:00:00Z", "2024-03-25T08:00:00Z",
                                      "2024-04-01T08:00:00Z"}));
}

TEST(IcsReader, StartsTheWalkOfAnOldSeriesAtTheWindow) {
  // Every 25 hours since 1970: the window's first occurrence keeps the rule's step from 1970.
  const auto every_25_hours =
      series("DTSTART:19700101T000000Z\r\nRRULE:FREQ=HOURLY;INTERVAL=25\r\n");
  ASSERT_FALSE(every_25_hours.events.empty());
  const sys_seconds window_from = sys_days(2024y / February / 18);
  const auto step = hours(25);
  const auto first =
      sys_seconds{} + ((window_from - sys_seconds{}) + step - seconds(1)) / step * step;
  EXPECT_EQ(every_25_hours.events.front().starts_at, base::utc_instant_text(first));
  EXPECT_TRUE(every_25_hours.notes.skipped_series.empty());
  // Weekly since 1990: far fewer steps than a walk from 1990, the same Mondays.
  const auto weekly = series("DTSTART:19900101T090000Z\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\n",
                             SeriesLimits{.steps = 500});
  ASSERT_FALSE(weekly.events.empty());
  EXPECT_EQ(weekly.events.front().starts_at, "2024-02-19T09:00:00Z");
}

TEST(IcsReader, ASeriesAsItsWriterMeantIt) {
  const auto weekly = series(
      "DTSTART;TZID=Europe/Berlin:20240304T090000\r\nDTEND;TZID=Europe/Berlin:20240304T100000\r\n"
      "RRULE:FREQ=WEEKLY;COUNT=6\r\nSUMMARY:Runde\r\n"
      "EXDATE;TZID=Europe/Berlin:20240311T090000,20240318T090000\r\n"
      "EXDATE:20240401T070000Z\r\nRDATE;TZID=Europe/Berlin:20240306T140000\r\n"
      "RDATE;VALUE=PERIOD:20240307T120000Z/20240307T130000Z\r\n");
  EXPECT_EQ(starts_of(weekly.events),
            (std::vector<std::string>{"2024-03-04T08:00:00Z", "2024-03-06T13:00:00Z",
                                      "2024-03-07T12:00:00Z", "2024-03-25T08:00:00Z",
                                      "2024-04-08T07:00:00Z"}));
  EXPECT_EQ(weekly.events[1].ends_at, "2024-03-06T14:00:00Z");
  EXPECT_EQ(weekly.events[2].ends_at, "2024-03-07T13:00:00Z");  // the period's own end
  // A day excluded from a series of times is that day at the series' time.
  EXPECT_EQ(starts_of(series("DTSTART:20240320T080000Z\r\nRRULE:FREQ=DAILY;COUNT=3\r\n"
                             "EXDATE;VALUE=DATE:20240321\r\n")
                          .events),
            (std::vector<std::string>{"2024-03-20T08:00:00Z", "2024-03-22T08:00:00Z"}));
}

// Each occurrence of a series with a length in days ends that many days later on the wall clock:
// 12:00 to 12:00 across the change to summer time is 23 hours. A period's length counts the same.
TEST(IcsReader, ASeriesLengthInDaysFollowsTheWallClock) {
  const auto daily = series(
      "DTSTART;TZID=Europe/Berlin:20240329T120000\r\nDURATION:P1D\r\n"
      "RRULE:FREQ=DAILY;COUNT=3\r\n"
      "RDATE;VALUE=PERIOD;TZID=Europe/Berlin:20240330T180000/P1D,20240330T190000/PT1H\r\n");
  ASSERT_EQ(daily.events.size(), 5u);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"2024-03-29T11:00:00Z", "2024-03-30T11:00:00Z"},
      {"2024-03-30T11:00:00Z", "2024-03-31T10:00:00Z"},
      {"2024-03-30T17:00:00Z", "2024-03-31T16:00:00Z"},
      {"2024-03-30T18:00:00Z", "2024-03-30T19:00:00Z"},
      {"2024-03-31T10:00:00Z", "2024-04-01T10:00:00Z"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(daily.events[i].starts_at, expected[i].first) << i;
    EXPECT_EQ(daily.events[i].ends_at, expected[i].second) << i;
  }
}

TEST(IcsReader, SkipsSeriesTooDenseToShow) {
  const auto minutely =
      series("DTSTART:20240320T080000Z\r\nRRULE:FREQ=MINUTELY\r\nSUMMARY:Tick\r\n");
  EXPECT_TRUE(minutely.events.empty());
  EXPECT_EQ(minutely.notes.skipped_series, (std::vector<std::string>{"Tick"}));
  // Counted from 1970 every second: no skipping ahead, so its own steps run out.
  EXPECT_EQ(series("DTSTART:19700101T000000Z\r\nRRULE:FREQ=SECONDLY;COUNT=2000000000\r\n")
                .notes.skipped_series.size(),
            1u);
  EXPECT_TRUE(series("DTSTART:20200101T080000Z\r\nRRULE:FREQ=DAILY;COUNT=3\r\n").events.empty());
  // A rule that cannot be read leaves the first occurrence under its own UID.
  const auto unread = series("DTSTART:20240301T080000Z\r\nRRULE:FREQ=SOMETIMES\r\n").events;
  ASSERT_EQ(unread.size(), 1U);
  EXPECT_EQ(unread.front().uid, "s");
  EXPECT_EQ(unread.front().starts_at, "2024-03-01T08:00:00Z");
  // Parts that pick 32 million readings a year are left out before the engine builds them.
  const auto dense = read_ics(mirevast::testing::dense_rule_document());
  EXPECT_TRUE(dense.events.empty());
  EXPECT_EQ(dense.notes.skipped_series, (std::vector<std::string>{"Jede Sekunde"}));
}

TEST(IcsReader, ADocumentSpendsOneBudgetOnAllItsSeries) {
  const std::string daily = "DTSTART:20240101T080000Z\r\nRRULE:FREQ=DAILY\r\n";
  const std::size_t each = series(daily).events.size();
  std::string text;
  for (int i = 0; i < 20; ++i) {
    text += event_with(daily + "SUMMARY:Serie " + std::to_string(i) + "\r\n",
                       "daily-" + std::to_string(i));
  }
  text += event_with("DTSTART:20240401T080000Z\r\nSUMMARY:Einzeln\r\n", "single");
  // The first series take the steps; those after them are left out whole, the single event
  // after them is read all the same.
  const auto steps = read_ics(calendar_of(text), SeriesLimits{.steps = 4000});
  const std::size_t skipped = steps.notes.skipped_series.size();
  ASSERT_GT(skipped, 0u);
  ASSERT_LT(skipped, 20u);
  EXPECT_EQ(steps.notes.skipped_series.front(), "Serie " + std::to_string(20 - skipped));
  EXPECT_EQ(steps.events.size(), (20 - skipped) * each + 1);
  EXPECT_EQ(steps.events.back().uid, "single");
  const auto occurrences = read_ics(calendar_of(text), SeriesLimits{.occurrences = 2 * each});
  EXPECT_EQ(occurrences.notes.skipped_series.size(), 18u);
  const auto time = read_ics(calendar_of(text), SeriesLimits{.time = milliseconds(0)});
  EXPECT_EQ(time.notes.skipped_series.size(), 20u);
  EXPECT_EQ(time.events.back().uid, "single");
}

// Without the recurrence engine a document with a series the engine reads is refused with its
// absence rather than read short of its occurrences; a plain series of days or weeks and a
// document without a series never need it, nor a zone the database knows by the same name.
TEST(IcsReader, ASeriesWithoutItsEngineRefusesTheDocument) {
  const auto missing = platform::series_rules_on_first_use("/nonexistent/mirevast");
  const auto refused =
      parse_ics(missing, event_with("DTSTART:20240301T080000Z\r\nRRULE:FREQ=MONTHLY\r\n"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Die Berechnung von Terminserien dieses Programms fehlt.");
  EXPECT_FALSE(parse_ics(platform::SeriesRules{},
                         event_with("DTSTART:20240301T080000Z\r\nRRULE:FREQ=MONTHLY\r\n")));
  const auto single = parse_ics(missing, event_with("DTSTART:20240301T080000Z\r\n"));
  ASSERT_TRUE(single);
  EXPECT_EQ(single->events.size(), 1U);
  const auto plain = parse_ics(
      missing, event_with("DTSTART:20240301T080000Z\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n"), kNow);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->events.size(), 3U);
  const std::string berlin =
      "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\n"
      "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
      "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
  const auto zoned =
      parse_ics(missing, berlin + event_with("DTSTART;TZID=Europe/Berlin:20240615T103000\r\n"));
  ASSERT_TRUE(zoned);
  EXPECT_EQ(zoned->events.at(0).starts_at, "2024-06-15T08:30:00Z");
}

}  // namespace
}  // namespace mirevast::calendar
