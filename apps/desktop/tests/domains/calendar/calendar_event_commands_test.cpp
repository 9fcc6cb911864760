// The appointment commands through the dispatcher on a live database in the local scope: the
// stored event and its JSON form, the refusals (none writes a row), the period's bounds, the
// sources and their removal, and that another account's rows never show.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/live_commands_test.hpp"

namespace mirevast::calendar {
namespace {

using mirevast::testing::message_of;

// Tests read through call(), which returns either the command's result or its refusal as JSON, and
// reach around the commands with live.exec() and count() when they need rows or checks that the
// commands do not offer.
class CalendarEventCommandsTest : public mirevast::testing::LiveCommandsTest {
 protected:
  CalendarEventCommandsTest() : LiveCommandsTest(runtime::RuntimeMode::production_cloud) {}

  // Overlays args on a valid default event, so a test names just the fields it is about. A given
  // key replaces the default and a new one is added. The default start, 09:30 in Berlin in May, is
  // 07:30 UTC.
  Json create(Json args) {
    Json event = {{"summary", "Termin"},
                  {"startsAtLocal", "2024-05-01T09:30"},
                  {"timezone", "Europe/Berlin"}};
    // update() accepts an object and throws on null, so without this check a call that wants the
    // plain defaults would fail here.
    if (args.is_object()) {  // create({}) passes null
      event.update(args);
    }
    return call("create_calendar_event", event);
  }

  // For arguments that are accepted: converting to a string throws when the answer has no
  // startsAt, which fails the test at once.
  std::string start_of(Json args) { return create(std::move(args))["startsAt"]; }

  // Writes a row directly, which lets a test choose the scope and source that the create command
  // sets by itself. The uid is built from the start, so rows with different starts get different
  // uids.
  void insert_row(std::string_view scope, std::string_view starts_at,
                  std::string_view source = "fixture.ics", std::string_view ends_at = "") {
    // NULL has to stand without quotes; quoted, it would be stored as the text "NULL" instead of
    // meaning an event without an end.
    const std::string end = ends_at.empty() ? "NULL" : "'" + std::string(ends_at) + "'";
    live.exec(
        "INSERT INTO calendar_events (organization_id, scope, uid, source, summary, "
        "starts_at, ends_at) VALUES (1, '" +
        std::string(scope) + "', 'u-" + std::string(starts_at) + "', '" + std::string(source) +
        "', 'x', '" + std::string(starts_at) + "', " + end + ")");
  }

  // Leaves out offset and limit, so the command answers with a plain array and not with a page
  // object. The starts stay in the order received, so comparisons also check the sorting.
  std::vector<std::string> starts_listed(std::string_view from, std::string_view to) {
    std::vector<std::string> starts;
    for (const Json& event : call("list_calendar_events", {{"from", from}, {"to", to}})) {
      starts.push_back(event["startsAt"]);
    }
    return starts;
  }
};

TEST_F(CalendarEventCommandsTest, CreatesTheEventInUtcWithItsStoredForm) {
  const Json created =
      create({{"summary", "  Zahnarzt "}, {"description", "   "}, {"location", " Praxis "}});
  std::vector<std::string> keys;
  for (const auto& [key, value] : created.items()) {
    keys.push_back(key);
  }
  // Compared as a sequence, so a missing, extra or renamed field fails, and so does a changed
  // field order.
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "organizationId", "uid", "source", "summary",
                                            "description", "location", "startsAt", "endsAt",
                                            "allDay", "importedAt", "scope"}));
  EXPECT_EQ(created["summary"], "Zahnarzt");
  // Berlin is two hours ahead of UTC in May: 09:30 becomes 07:30. The texts around this line show
  // trimming, and that a description of blanks is stored as null, not as an empty text.
  EXPECT_EQ(created["startsAt"], "2024-05-01T07:30:00Z");
  EXPECT_EQ(created["endsAt"], nullptr);
  EXPECT_EQ(created["description"], nullptr);
  EXPECT_EQ(created["location"], "Praxis");
  EXPECT_EQ(created["source"], "Selbst angelegt");
  EXPECT_EQ(created["scope"], "local");
  EXPECT_EQ(created["organizationId"], 1);
  EXPECT_EQ(created["allDay"], 0);
  EXPECT_TRUE(std::regex_match(created["uid"].get<std::string>(),
                               std::regex("^mirevast-local-[0-9a-f]+-[A-Za-z0-9]{8}$")))
      << created["uid"];
  EXPECT_TRUE(std::regex_match(created["importedAt"].get<std::string>(),
                               std::regex(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)")));
  // Has to come before the second create below, which would raise the audit count to 2.
  EXPECT_EQ(audits("calendar_event_created"), 1);
  // Two events created from the same default data still get different uids.
  EXPECT_NE(create({})["uid"], created["uid"]);
}

TEST_F(CalendarEventCommandsTest, ConvertsTimesOfTheZoneAndDays) {
  // This local time does not exist: the clocks jump from 02:00 to 03:00. It is converted with the
  // winter offset of one hour, giving 01:30 UTC, which the clock in Berlin shows as 03:30.
  EXPECT_EQ(start_of({{"startsAtLocal", "2024-03-31T02:30"}}), "2024-03-31T01:30:00Z");
  // This local time occurs twice, as the clocks go back from 03:00 to 02:00. The first pass, still
  // two hours ahead, is taken: 00:30 UTC. The second would be 01:30 UTC.
  EXPECT_EQ(start_of({{"startsAtLocal", "2024-10-27T02:30"}}), "2024-10-27T00:30:00Z");
  // Seconds are optional in the input and kept when given. In January the offset is one hour.
  EXPECT_EQ(start_of({{"startsAtLocal", "2024-01-15T09:30:15"}}), "2024-01-15T08:30:15Z");
  // An all-day date is the date itself, whatever follows and whatever the zone.
  EXPECT_EQ(start_of({{"startsAtLocal", " 2024-05-01T23:30 "},
                      {"allDay", true},
                      {"timezone", "Mars/Olympus"}}),
            "2024-05-01T00:00:00Z");
  const Json ranged = create({{"endsAtLocal", "2024-05-01T10:00"}});
  EXPECT_EQ(ranged["endsAt"], "2024-05-01T08:00:00Z");
  // An end of blanks counts as no end, not as an invalid time.
  EXPECT_EQ(create({{"endsAtLocal", "  "}})["endsAt"], nullptr);
  // An all-day event may end on the day it starts; an end on an earlier day is refused in the next
  // test.
  EXPECT_EQ(create({{"startsAtLocal", "2024-05-02"},
                    {"endsAtLocal", "2024-05-02"},
                    {"allDay", true}})["allDay"],
            1);
}

TEST_F(CalendarEventCommandsTest, RefusalsWriteNothing) {
  const std::string unknown = ". Erwartet wird ein IANA-Name wie Europe/Berlin.";
  struct Case {
    Json args;
    std::string message;
  };
  // The first case is wrong in title and start, and its message shows that the title is checked
  // first. Zone names must match exactly, including case and spaces. In "2024-05-0ä" the last
  // letter fills bytes ten and eleven, so a cut after ten bytes would split it. The hundred nines
  // are quoted as eighty and an ellipsis, which also keeps the escape character out of the
  // message. The 09:00 end precedes the default 09:30 start.
  const std::vector<Case> cases = {
      {{{"summary", "   "}, {"startsAtLocal", "kaputt"}}, "Ein Termin braucht einen Titel."},
      {{{"timezone", "europe/berlin"}}, "Unbekannte Zeitzone: europe/berlin" + unknown},
      {{{"timezone", "+01:00"}}, "Unbekannte Zeitzone: +01:00" + unknown},
      {{{"timezone", " Europe/Berlin"}}, "Unbekannte Zeitzone:  Europe/Berlin" + unknown},
      {{{"timezone", "../../etc/passwd"}}, "Unbekannte Zeitzone: ../../etc/passwd" + unknown},
      {{{"startsAtLocal", "2024-05-01T09:30:00Z"}}, "Keine gültige Uhrzeit: 2024-05-01T09:30:00Z"},
      {{{"startsAtLocal", "2024-02-30T09:30"}}, "Keine gültige Uhrzeit: 2024-02-30T09:30"},
      {{{"startsAtLocal", "01.05.2024"}, {"allDay", true}}, "Kein gültiges Datum: 01.05.2024"},
      {{{"startsAtLocal", "2024-05-0\xc3\xa4"}, {"allDay", true}},
       "Kein gültiges Datum: 2024-05-0\xc3\xa4"},
      {{{"startsAtLocal", "0000-01-01T09:30"}}, "Keine gültige Uhrzeit: 0000-01-01T09:30"},
      {{{"startsAtLocal", "0000-01-01"}, {"allDay", true}}, "Kein gültiges Datum: 0000-01-01"},
      {{{"startsAtLocal", "2026-02-30"}, {"allDay", true}}, "Kein gültiges Datum: 2026-02-30"},
      {{{"startsAtLocal", "99999-01-01"}, {"allDay", true}}, "Kein gültiges Datum: 99999-01-01"},
      {{{"startsAtLocal", std::string(100, '9') + "\x1b"}, {"allDay", true}},
       "Kein gültiges Datum: " + std::string(80, '9') + "…"},
      {{{"endsAtLocal", "2024-05-01T09:00"}}, "Das Ende liegt vor dem Beginn."},
      {{{"startsAtLocal", "2024-05-02"}, {"endsAtLocal", "2024-05-01"}, {"allDay", true}},
       "Das Ende liegt vor dem Beginn."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(create(c.args), message_of(c.message)) << c.args.dump();
  }
  // Counted once after the loop, over every scope, so a row left by any of the cases would show
  // here.
  EXPECT_EQ(count("SELECT count(*) FROM calendar_events"), 0);
  EXPECT_EQ(audits("calendar_event_created"), 0);
}

TEST_F(CalendarEventCommandsTest, ListsAPeriodUpToTheEndOfItsLastDay) {
  // Inserted out of order, so the sorted result must come from the command. The starts sit on both
  // sides of each edge: the first and last second of May, and the seconds just outside it.
  for (const char* start :
       {"2024-05-01T00:00:00Z", "2024-05-31T23:59:59Z", "2024-06-01T00:00:00Z",
        "2024-04-30T23:59:59Z", "2024-05-31T12:00:00Z", "2024-05-31T11:59:59Z"}) {
    insert_row("local", start);
  }
  // Both rows lie inside the period but in other scopes, so they must be missing from the lists
  // below.
  insert_row("cloud:x", "2024-05-10T10:00:00Z");
  insert_row("unattributed", "2024-05-11T10:00:00Z");
  EXPECT_EQ(starts_listed("2024-05-01", "2024-05-31"),
            (std::vector<std::string>{"2024-05-01T00:00:00Z", "2024-05-31T11:59:59Z",
                                      "2024-05-31T12:00:00Z", "2024-05-31T23:59:59Z"}));
  // A bound that is no day is compared as text, inclusively.
  EXPECT_EQ(starts_listed("2024-05-31", "2024-05-31T12:00"),
            (std::vector<std::string>{"2024-05-31T11:59:59Z"}));
  // A period that ends before it begins is answered with an empty list, not with a refusal.
  EXPECT_TRUE(starts_listed("2024-06-01", "2024-05-01").empty());
}

// An event that began before the period is listed when it ends after the period's first
// instant (its end being exclusive), a day or a week alike, and counted with the page.
TEST_F(CalendarEventCommandsTest, ListsEventsThatRunIntoThePeriod) {
  // An empty ends_at is stored as NULL by insert_row.
  struct Row {
    const char* starts_at;
    const char* ends_at;
  };
  // For the week from 4 to 10 March, the second row ends exactly at the first instant and is out.
  // The fifth began earlier and has no end, so nothing carries it into the week. The sixth also
  // has no end but starts inside. The last starts a day too late.
  for (const Row row :
       {Row{"2024-02-28T09:00:00Z", "2024-03-05T12:00:00Z"},
        Row{"2024-03-01T10:00:00Z", "2024-03-04T00:00:00Z"},
        Row{"2024-03-02T00:00:00Z", "2024-03-06T00:00:00Z"},
        Row{"2024-03-03T10:00:00Z", "2024-03-05T16:00:00Z"}, Row{"2024-03-03T11:00:00Z", ""},
        Row{"2024-03-08T10:00:00Z", ""}, Row{"2024-03-11T10:00:00Z", "2024-03-12T10:00:00Z"}}) {
    insert_row("local", row.starts_at, "fixture.ics", row.ends_at);
  }
  const std::vector<std::string> week = {"2024-02-28T09:00:00Z", "2024-03-02T00:00:00Z",
                                         "2024-03-03T10:00:00Z", "2024-03-08T10:00:00Z"};
  EXPECT_EQ(starts_listed("2024-03-04", "2024-03-10"), week);
  // Giving offset and limit switches the answer to a page object; its total has to use the same
  // overlap rule as the list, hence 4.
  EXPECT_EQ(
      call("list_calendar_events",
           {{"from", "2024-03-04"}, {"to", "2024-03-10"}, {"offset", 0}, {"limit", 10}})["total"],
      4);
  // The three-day appointment on its second day; at the end of its last day only the all-day
  // one is left.
  EXPECT_EQ(starts_listed("2024-03-04", "2024-03-04"),
            (std::vector<std::string>{"2024-02-28T09:00:00Z", "2024-03-02T00:00:00Z",
                                      "2024-03-03T10:00:00Z"}));
  // The three-day appointment ends at 16:00:00Z, exactly at this bound, and is out. As plain text
  // its longer stored end would sort after "2024-03-05T16:00", so comparing the end with the bound
  // as given would wrongly keep it.
  EXPECT_EQ(starts_listed("2024-03-05T16:00", "2024-03-05T23:00"),
            (std::vector<std::string>{"2024-03-02T00:00:00Z"}));
}

TEST_F(CalendarEventCommandsTest, RefusesPeriodsOfImpossibleDays) {
  // Impossible days and hours, a numeric offset, a word and an empty text, each tried as the start
  // and as the end of the period. The message quotes the bound unchanged.
  for (const char* bound : {"2026-02-30", "0000-01-01", "99999-01-01", "2024-05-01T25:00",
                            "2024-05-01T10:00:00+02:00", "gestern", ""}) {
    EXPECT_EQ(call("list_calendar_events", {{"from", bound}, {"to", "2024-05-31"}}),
              message_of(std::string("Kein gültiges Datum: ") + bound))
        << bound;
    EXPECT_EQ(call("list_calendar_events", {{"from", "2024-05-01"}, {"to", bound}}),
              message_of(std::string("Kein gültiges Datum: ") + bound))
        << bound;
  }
  // The accepted forms are a day, a time to the minute and a time with seconds and Z. The table is
  // empty, so acceptance shows as an empty array.
  for (const char* bound : {"2024-05-31", "2024-05-31T12:00", "2024-05-31T12:00:00Z"}) {
    EXPECT_EQ(call("list_calendar_events", {{"from", "2024-05-01"}, {"to", bound}}), Json::array())
        << bound;
  }
}

TEST_F(CalendarEventCommandsTest, ListsAPeriodPageByPageWithItsCount) {
  // The day is appended to a fixed zero, so it must stay a single digit for the text to be a valid
  // date.
  for (int day = 1; day <= 9; ++day) {
    insert_row("local", "2024-05-0" + std::to_string(day) + "T10:00:00Z");
  }
  // Lies in the middle of the period but in another scope; it must neither raise the total of 9
  // nor shift a page.
  insert_row("cloud:x", "2024-05-05T11:00:00Z");
  const Json whole = call("list_calendar_events", {{"from", "2024-05-01"}, {"to", "2024-05-31"}});
  ASSERT_EQ(whole.size(), 9u);
  const Json page =
      call("list_calendar_events",
           {{"from", "2024-05-01"}, {"to", "2024-05-31"}, {"offset", 3}, {"limit", 4}});
  EXPECT_EQ(page["total"], 9);
  EXPECT_EQ(page["offset"], 3);
  EXPECT_EQ(page["limit"], 4);
  // Offset 3 and limit 4 give positions 3 to 6 of the whole list, the events of 4 to 7 May, in the
  // same form as in the unpaged answer.
  EXPECT_EQ(page["events"], Json(std::vector<Json>(whole.begin() + 3, whole.begin() + 7)));
  // Offset alone is enough to ask for a page. Of nine events one remains after the first eight,
  // and the limit falls back to 100.
  const Json last =
      call("list_calendar_events", {{"from", "2024-05-01"}, {"to", "2024-05-31"}, {"offset", 8}});
  EXPECT_EQ(last["events"].size(), 1u);
  EXPECT_EQ(last["limit"], 100);
  const Json refused = message_of(
      "Eine Seite der Terminliste umfasst 1 bis 1000 Termine und beginnt frühestens beim ersten.");
  // The values just outside the allowed range: 0 and 1001 for the limit, and -1 for the offset.
  for (const Json& bad : {Json{{"limit", 0}}, Json{{"limit", 1001}}, Json{{"offset", -1}}}) {
    Json args{{"from", "2024-05-01"}, {"to", "2024-05-31"}};
    args.update(bad);
    EXPECT_EQ(call("list_calendar_events", args), refused) << bad.dump();
  }
}

TEST_F(CalendarEventCommandsTest, DeletesOnlyTheAccountsOwnRows) {
  const std::int64_t own = create({})["id"];
  insert_row("cloud:x", "2024-05-10T10:00:00Z");
  // The row just inserted has the highest id, so this is the id of the other account's event.
  const std::int64_t foreign = count("SELECT max(id) FROM calendar_events");
  // A foreign id gets the same false as an id that no longer exists, so the answer does not reveal
  // that the row is there.
  EXPECT_EQ(call("delete_calendar_event", {{"id", foreign}}), false);
  EXPECT_EQ(call("delete_calendar_event", {{"id", own}}), true);
  EXPECT_EQ(call("delete_calendar_event", {{"id", own}}), false);
  // Three calls, one entry: a delete that removes nothing is not audited. The row still counted
  // below is the foreign one.
  EXPECT_EQ(audits("calendar_event_deleted"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM calendar_events"), 1);
}

TEST_F(CalendarEventCommandsTest, ListsAndRemovesSources) {
  EXPECT_EQ(call("list_calendar_sources"), Json::array());
  create({});
  // The quote and the backslash in the name must survive the lookup, the delete and the JSON of
  // the audit entry.
  insert_row("local", "2024-05-02T10:00:00Z", "a\"b\\c.ics");
  insert_row("cloud:x", "2024-05-03T10:00:00Z", "a\"b\\c.ics");
  const Json sources = call("list_calendar_sources");
  ASSERT_EQ(sources.size(), 2u) << sources.dump();
  // Returns the number of events removed: 1, although another scope has an event under the same
  // source name.
  EXPECT_EQ(call("delete_calendar_source", {{"source", "a\"b\\c.ics"}}), 1);
  EXPECT_EQ(call("delete_calendar_source", {{"source", "nirgends.ics"}}), 0);
  EXPECT_EQ(call("list_calendar_sources"), Json::parse(R"([["Selbst angelegt",1]])"));
  EXPECT_EQ(count("SELECT count(*) FROM calendar_events WHERE scope = 'cloud:x'"), 1);
  EXPECT_EQ(count(R"(SELECT count(*) FROM audit_logs WHERE action = 'calendar_source_deleted' )"
                  R"(AND details_json = '{"source":"a\"b\\c.ics","removed":1}')"),
            1);
  // Unlike deleting a single event, removing a source is audited even when it matches nothing.
  EXPECT_EQ(audits("calendar_source_deleted"), 2);
}

// The sources are counted beside the events whoever writes or removes one, and listed by their
// newest first arrival among the events they still hold.
TEST_F(CalendarEventCommandsTest, KeepsEachSourcesCountWhoeverWritesItsEvents) {
  // Written without the commands, so the counts must follow direct inserts and deletes too. The
  // event of cloud:x has the latest import; if it counted, neu.ics would come first in the next
  // check.
  live.exec(
      "INSERT INTO calendar_events (organization_id, scope, uid, source, summary, starts_at, "
      "imported_at) VALUES "
      "(1, 'local', 'a', 'alt.ics', 'A', '2024-05-01T09:00:00Z', '2024-01-01 10:00:00'),"
      "(1, 'local', 'b', 'alt.ics', 'B', '2024-05-02T09:00:00Z', '2024-03-01 10:00:00'),"
      "(1, 'local', 'c', 'neu.ics', 'C', '2024-05-03T09:00:00Z', '2024-02-01 10:00:00'),"
      "(1, 'cloud:x', 'd', 'neu.ics', 'D', '2024-05-03T09:00:00Z', '2024-04-01 10:00:00')");
  EXPECT_EQ(call("list_calendar_sources"), Json::parse(R"([["alt.ics",2],["neu.ics",1]])"));
  // The remaining event of alt.ics was imported in January, before the one of neu.ics in February,
  // so the order turns round as well as the count falling to 1.
  live.exec("DELETE FROM calendar_events WHERE uid = 'b'");
  EXPECT_EQ(call("list_calendar_sources"), Json::parse(R"([["neu.ics",1],["alt.ics",1]])"));
  // Imported now, later than the dates above, so its source comes first.
  const std::int64_t own = create({})["id"];
  EXPECT_EQ(call("list_calendar_sources"),
            Json::parse(R"([["Selbst angelegt",1],["neu.ics",1],["alt.ics",1]])"));
  EXPECT_EQ(call("delete_calendar_event", {{"id", own}}), true);
  EXPECT_EQ(call("delete_calendar_source", {{"source", "alt.ics"}}), 1);
  EXPECT_EQ(call("list_calendar_sources"), Json::parse(R"([["neu.ics",1]])"));
  // A source's entry goes with its last event: alt.ics and the hand-made source are gone, while
  // neu.ics keeps one entry for each scope.
  EXPECT_EQ(count("SELECT count(*) FROM calendar_source_arrivals"), 2);  // ours and cloud:x's
}

}  // namespace
}  // namespace mirevast::calendar
