// The iCalendar reader on small documents: line ends and folding, which lines open and close
// events, dates and date-times in UTC, zones by IANA and Windows name, impossible values, text
// escapes, one event per UID with cancelled ones left out, and series unfolded near a moment by
// the recurrence engine, or refused without it.

#include "domains/calendar/ics_reader.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/linux/engines_on_first_use.hpp"

namespace mirevast::calendar {
namespace {

// Series are read by the recurrence engine's module beside the program.
const platform::SeriesRules kRules =
    platform::series_rules_on_first_use(MIREVAST_ENGINE_MODULE_DIR);

std::vector<EventValues> read_ics(std::string_view text) {
  auto events = parse_ics(kRules, text);
  EXPECT_TRUE(events) << events.error();
  return events.value_or(std::vector<EventValues>{});
}

std::vector<EventValues> read_ics(std::string_view text, std::chrono::sys_seconds now) {
  auto events = parse_ics(kRules, text, now);
  EXPECT_TRUE(events) << events.error();
  return events.value_or(std::vector<EventValues>{});
}

std::string event_with(const std::string& lines, const std::string& uid = "u1") {
  return "BEGIN:VEVENT\r\nUID:" + uid + "\r\n" + lines + "END:VEVENT\r\n";
}

std::optional<EventValues> only_event(const std::string& lines) {
  const auto events = read_ics("BEGIN:VCALENDAR\r\n" + event_with(lines) + "END:VCALENDAR\r\n");
  if (events.size() != 1) {
    return std::nullopt;
  }
  return events.front();
}

std::string start_of(const std::string& dtstart_line) {
  const auto event = only_event(dtstart_line + "\r\n");
  return event ? event->starts_at : "dropped";
}

TEST(IcsReader, ReadsLinesFoldsAndEvents) {
  const std::string text =
      "BEGIN:VCALENDAR\n"
      "BEGIN:VEVENT\r\nUID:open\r\nDTSTART:20240101T100000Z\r\n"  // never closed
      "begin:vevent\nUID:a\nDTSTART:20240102T100000Z\nDESCRIPTION:eins\r\n zwei\n\n  drei\n"
      "SUMMARY:Titel\nEnd:VEvent\n"
      "BEGIN:VEVENT \r\nUID:b\r\nDTSTART:20240103T100000Z\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\n";
  const auto events = read_ics(text);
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
           Case{"DTSTART;TZID=Europe/Berlin:20240331T023000", "2024-03-31T01:30:00Z"},
           Case{"DTSTART;TZID=Europe/Berlin:20241027T023000", "2024-10-27T00:30:00Z"},
           Case{"DTSTART;TZID=europe/berlin:20240615T103000", "2024-06-15T10:30:00Z"},
           Case{"DTSTART;TZID=Nowhere:20240615T103000", "2024-06-15T10:30:00Z"},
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

TEST(IcsReader, UnescapesTexts) {
  EXPECT_EQ(unescape_ics_text(R"(a\,b\;c\\d\ne\Nf)"), "a,b;c\\d\ne\nf");
  EXPECT_EQ(unescape_ics_text(R"(C:\Temp\)"), R"(C:\Temp\)");
  const auto event = only_event(
      "DTSTART:20240101T100000Z\r\nBEGIN:VALARM\r\nDESCRIPTION:Erinnerung\r\nEND:VALARM\r\n"
      "DESCRIPTION:Eigene\r\n");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->summary, "");
  EXPECT_EQ(event->description, "Erinnerung");
}

TEST(IcsReader, KeepsOneEventPerUidAndSkipsCancelledOnes) {
  const std::string text =
      event_with("RECURRENCE-ID:20240108T100000Z\r\nDTSTART:20240108T110000Z\r\nSUMMARY:Moved\r\n",
                 "series") +
      event_with("DTSTART:20240101T100000Z\r\nSUMMARY:Series\r\n", "series") +
      event_with("RECURRENCE-ID:20240115T100000Z\r\nDTSTART:20240115T120000Z\r\n", "series") +
      event_with("DTSTART:20240101T100000Z\r\nSUMMARY:First\r\n", "twice") +
      event_with("DTSTART:20240102T100000Z\r\nSUMMARY:Second\r\n", "twice") +
      event_with("DTSTART:20240103T100000Z\r\nSTATUS:CANCELLED\r\n", "cancelled");
  const auto events = read_ics(text);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].uid, "series");
  EXPECT_EQ(events[0].summary, "Series");
  EXPECT_EQ(events[1].uid, "twice");
  EXPECT_EQ(events[1].summary, "Second");
}

TEST(IcsReader, FindsNothingInOtherText) {
  EXPECT_TRUE(read_ics("<html><body>Anmelden</body></html>").empty());
  EXPECT_TRUE(read_ics("BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:t\r\nEND:VTODO\r\n").empty());
  EXPECT_TRUE(read_ics(event_with("SUMMARY:ohne Beginn\r\n")).empty());
}

// The series' occurrences around 20 March 2024, 12:00 UTC: starts and UIDs of each.
std::vector<EventValues> series(const std::string& lines) {
  using namespace std::chrono;
  const sys_seconds now = sys_days(2024y / March / 20) + 12h;
  return read_ics("BEGIN:VCALENDAR\r\n" + event_with(lines, "s") + "END:VCALENDAR\r\n", now);
}

std::vector<std::string> starts_of(const std::vector<EventValues>& events) {
  std::vector<std::string> starts;
  for (const EventValues& event : events) {
    starts.push_back(event.starts_at);
  }
  return starts;
}

TEST(IcsReader, UnfoldsASeriesInItsZoneWithinTheWindow) {
  // Mondays 09:00 in Berlin since January: the window opens 31 days back (19 Feb), the clock
  // reading stays across the change to summer time, and each hour-long occurrence is its own UID.
  const auto weekly = series(
      "DTSTART;TZID=Europe/Berlin:20240101T090000\r\nDTEND;TZID=Europe/Berlin:20240101T100000\r\n"
      "RRULE:FREQ=WEEKLY;BYDAY=MO\r\nSUMMARY:Runde\r\n");
  ASSERT_GE(weekly.size(), 7U);
  EXPECT_EQ(weekly.front().uid, "s#2024-02-19T08:00:00Z");
  EXPECT_EQ(weekly.front().ends_at, "2024-02-19T09:00:00Z");
  EXPECT_EQ(weekly.front().summary, "Runde");
  EXPECT_EQ(weekly[6].starts_at, "2024-04-01T07:00:00Z");
  EXPECT_EQ(weekly[6].ends_at, "2024-04-01T08:00:00Z");
  EXPECT_EQ(weekly.back().starts_at, "2025-03-17T08:00:00Z");  // the last Monday within 366 days

  // UNTIL in UTC is the last moment: 09:00 Berlin on 5 March is 08:00Z and still in.
  EXPECT_EQ(starts_of(series("DTSTART;TZID=Europe/Berlin:20240303T090000\r\n"
                             "RRULE:FREQ=DAILY;UNTIL=20240305T080000Z\r\n")),
            (std::vector<std::string>{"2024-03-03T08:00:00Z", "2024-03-04T08:00:00Z",
                                      "2024-03-05T08:00:00Z"}));
  EXPECT_EQ(starts_of(series("DTSTART;VALUE=DATE:20200229\r\nRRULE:FREQ=YEARLY\r\n")),
            (std::vector<std::string>{"2024-02-29T00:00:00Z"}));
}

TEST(IcsReader, BoundsASeries) {
  EXPECT_EQ(series("DTSTART:20240320T080000Z\r\nRRULE:FREQ=MINUTELY\r\n").size(), 1000U);
  EXPECT_TRUE(series("DTSTART:20200101T080000Z\r\nRRULE:FREQ=DAILY;COUNT=3\r\n").empty());
  // A rule that cannot be read leaves the first occurrence under its own UID.
  const auto unread = series("DTSTART:20240301T080000Z\r\nRRULE:FREQ=SOMETIMES\r\n");
  ASSERT_EQ(unread.size(), 1U);
  EXPECT_EQ(unread.front().uid, "s");
  EXPECT_EQ(unread.front().starts_at, "2024-03-01T08:00:00Z");
}

// Without the recurrence engine a document with a series is refused with its absence rather than
// read short of its occurrences; one without a series never needs it.
TEST(IcsReader, ASeriesWithoutItsEngineRefusesTheDocument) {
  const auto missing = platform::series_rules_on_first_use("/nonexistent/mirevast");
  const auto refused =
      parse_ics(missing, event_with("DTSTART:20240301T080000Z\r\nRRULE:FREQ=DAILY\r\n"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Die Berechnung von Terminserien dieses Programms fehlt.");
  const auto single = parse_ics(missing, event_with("DTSTART:20240301T080000Z\r\n"));
  ASSERT_TRUE(single);
  EXPECT_EQ(single->size(), 1U);
  EXPECT_FALSE(parse_ics(platform::SeriesRules{},
                         event_with("DTSTART:20240301T080000Z\r\nRRULE:FREQ=DAILY\r\n")));
}

}  // namespace
}  // namespace mirevast::calendar
