// The agent's calendar tools through the executor on a live database in the local scope: the
// period read and its bounds, the refusals before anything is stored, the texts and evidence byte
// for byte, the delete that leaves a feed's events alone, the sync summary, and the change
// announcement.

#include <gtest/gtest.h>

#include "assistant/agent/calls/agent_executor.hpp"
#include "assistant/agent/run/operation_id.hpp"
#include "domains/calendar/calendar_service.hpp"
#include "domains/calendar/subscriptions.hpp"
#include "runtime/app_state.hpp"
#include "support/feed_server.hpp"
#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"
#include "support/program_tools.hpp"
#include "support/recording_events.hpp"

namespace mirevast::agent {
namespace {

using mirevast::testing::program_tools;

// Wires an AppState by hand from a live database, an in-memory secret store and a recorder for
// announcements, then runs tools on it through the executor. Members are destroyed in reverse
// order, so the database declared first outlives the state that points into it.
class CalendarArmsTest : public ::testing::Test {
 protected:
  CalendarArmsTest() {
    // The pool belongs to the live database. The empty deleter keeps the shared pointer from
    // freeing it a second time.
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.secrets = std::make_shared<platform::MemorySecretStore>();
    state.events = events;
    state.services.provide(std::make_unique<calendar::CalendarService>());
  }

  ToolOutcome execute(std::string_view tool, Json arguments) {
    // Braced initialisation runs from left to right, so the operation id is derived from the
    // arguments before they are moved into the call.
    const AcceptedCall call{derive_operation_id("run-1", tool, arguments), "c1",
                            std::move(arguments), program_tools().find_tool(tool), true};
    return executor.execute(call);
  }

  // Counts the rows of every scope, so a row stored under the wrong scope would show as well.
  std::int64_t rows() { return live.integer("SELECT count(*) FROM calendar_events"); }

  mirevast::testing::LiveDatabase live;
  runtime::AppState state;
  // Shared with the state, so a test can read here what the tools announced there. Member
  // initialisers run before the constructor body, so the recorder exists when the body hands it
  // over.
  std::shared_ptr<mirevast::testing::RecordingEvents> events =
      std::make_shared<mirevast::testing::RecordingEvents>();
  AgentExecutor executor{state, program_tools()};
};

TEST_F(CalendarArmsTest, CreatesAnAppointmentAndAnnouncesIt) {
  // Values of the wrong type are passed over, not refused: the text "true" does not make the event
  // all-day, and the number 5 is no location. The description is not taken over even though it is
  // a text.
  const ToolOutcome created =
      execute("calendar_create_event", Json{{"summary", "Zahnarzt"},
                                            {"startsAtLocal", "2024-05-01T09:30"},
                                            {"timezone", "Europe/Berlin"},
                                            {"allDay", "true"},
                                            {"location", 5},
                                            {"description", "ignoriert"}});
  ASSERT_EQ(created.status, OutcomeStatus::ok) << created.message;
  EXPECT_EQ(created.message, "Termin „Zahnarzt“ angelegt, gespeichert als 2024-05-01T07:30:00Z.");
  const std::string id = std::to_string(live.integer("SELECT max(id) FROM calendar_events"));
  // The evidence gives the id as text and the start as stored in UTC, 07:30 for 09:30 in Berlin in
  // May. A missing end is an explicit null.
  EXPECT_EQ(created.evidence, (Json{{"id", id},
                                    {"summary", "Zahnarzt"},
                                    {"starts_at", "2024-05-01T07:30:00Z"},
                                    {"ends_at", nullptr},
                                    {"source", "Selbst angelegt"}}));
  EXPECT_EQ(live.integer("SELECT count(*) FROM calendar_events WHERE description IS NULL AND "
                         "location IS NULL AND all_day = 0"),
            1);
  ASSERT_EQ(events->events().size(), 1u);
}

TEST_F(CalendarArmsTest, RefusesWithoutZoneOrIdAndStoresNothing) {
  // The run of spaces is part of the message and has to match exactly.
  const std::string no_zone =
      "Ohne Zeitzone kann kein Termin angelegt werden. Erwartet wird ein                          "
      "IANA-Name wie Europe/Berlin.";
  // A zone of blanks counts as missing. The tool asks for a zone even for an all-day event, where
  // the conversion itself makes no use of it.
  for (const Json& arguments :
       {Json{{"summary", "x"}, {"startsAtLocal", "2024-05-01"}, {"timezone", "   "}},
        Json{{"summary", "x"}, {"startsAtLocal", "2024-05-01"}, {"allDay", true}}}) {
    EXPECT_EQ(execute("calendar_create_event", arguments), failed_outcome(no_zone));
  }
  EXPECT_EQ(execute("calendar_create_event",
                    Json{{"startsAtLocal", "2024-05-01T09:30"}, {"timezone", "Europe/Berlin"}}),
            failed_outcome("Ein Termin braucht einen Titel."));
  // The id must be a JSON integer: a numeric text, a floating-point 5.0 and null get the same
  // refusal as no id.
  for (const Json& id : {Json("5"), Json(5.0), Json(nullptr)}) {
    EXPECT_EQ(execute("calendar_delete_event", Json{{"id", id}}),
              failed_outcome("Ohne Id kann kein Termin gelöscht werden."));
  }
  EXPECT_EQ(rows(), 0);
  // A refused call announces nothing, so listeners are not made to reload for a change that did
  // not happen.
  EXPECT_TRUE(events->events().empty());
}

TEST_F(CalendarArmsTest, DeletesOnlyHandMadeAppointments) {
  // Inserted directly with a "feed:" source, so the row looks like a subscription's event without
  // a feed server.
  live.exec(
      "INSERT INTO calendar_events (organization_id, scope, uid, source, summary, "
      "starts_at) VALUES (1, 'local', 'f', 'feed:0123456789abcdef', 'Feed', "
      "'2024-05-01T07:00:00Z')");
  const std::int64_t feed_event = live.integer("SELECT max(id) FROM calendar_events");
  const ToolOutcome kept = execute("calendar_delete_event", Json{{"id", feed_event}});
  // The feed's event is treated like an unknown id: the outcome is ok with removed set to false,
  // not a failure, and the row stays.
  EXPECT_EQ(kept, ok_outcome("Es gab keinen Termin mit der Id " + std::to_string(feed_event) +
                                 " — es wurde nichts entfernt.",
                             Json{{"id", std::to_string(feed_event)}, {"removed", false}}));
  execute("calendar_create_event", Json{{"summary", "Eigen"},
                                        {"startsAtLocal", "2024-05-02"},
                                        {"timezone", "Europe/Berlin"},
                                        {"allDay", true}});
  const std::int64_t own = live.integer("SELECT max(id) FROM calendar_events");
  EXPECT_EQ(execute("calendar_delete_event", Json{{"id", own}}),
            ok_outcome("Termin " + std::to_string(own) + " wurde entfernt.",
                       Json{{"id", std::to_string(own)}, {"removed", true}}));
  // The row left over is the feed's.
  EXPECT_EQ(rows(), 1);
  // One announcement for each call: the delete that kept the event, the create and the delete that
  // worked.
  EXPECT_EQ(events->events().size(), 3u);  // the kept event is announced as well
}

TEST_F(CalendarArmsTest, ListsThePeriodsAppointmentsOfThisScopeWithTheWholeLastDay) {
  // The first row starts half an hour before the end of March in UTC and is in; the second starts
  // exactly at the first instant of April and is out. The third belongs to another scope. The last
  // is stored with plain dates, which must sort and compare correctly beside full timestamps.
  live.exec(
      "INSERT INTO calendar_events (organization_id, scope, uid, source, summary, starts_at, "
      "ends_at, all_day, location, description) VALUES "
      "(1, 'local', 'a', 'Selbst angelegt', 'Spät', '2025-03-31T23:30:00Z', NULL, 0, NULL, 'x'), "
      "(1, 'local', 'b', 'Selbst angelegt', 'Morgen', '2025-04-01T00:00:00Z', NULL, 0, NULL, "
      "NULL), "
      "(1, 'other', 'c', 'Selbst angelegt', 'Fremd', '2025-03-10T10:00:00Z', NULL, 0, NULL, NULL), "
      "(1, 'local', 'd', 'feed:0123456789abcdef', 'Messe', '2025-03-02', '2025-03-03', 1, "
      "'Köln', NULL)");
  const ToolOutcome march =
      execute("calendar_events", Json{{"from", "2025-03-01"}, {"to", "2025-03-31"}});
  ASSERT_EQ(march.status, OutcomeStatus::ok) << march.message;
  EXPECT_EQ(march.evidence["count"], 2);
  EXPECT_EQ(march.evidence["store"], "device");
  // Both bounds were given, so no default period was used.
  EXPECT_EQ(march.evidence["range_defaulted"], false);
  const Json& items = march.evidence["items"];
  ASSERT_EQ(items.size(), 2u);
  // The id is generated by the database, so it is compared with itself; the other fields are
  // pinned. The stored 1 comes back as the boolean true, and the plain dates come back unchanged.
  EXPECT_EQ(items[0], (Json{{"id", items[0]["id"]},
                            {"summary", "Messe"},
                            {"starts_at", "2025-03-02"},
                            {"ends_at", "2025-03-03"},
                            {"all_day", true},
                            {"location", "Köln"},
                            {"source", "feed:0123456789abcdef"}}));
  EXPECT_EQ(items[1]["summary"], "Spät");
  EXPECT_EQ(items[1]["ends_at"], nullptr);
  // A "to" that is no plain date is compared as text, inclusive.
  const ToolOutcome dotted =
      execute("calendar_events", Json{{"from", "2025-03-31"}, {"to", "2025-03-31T23:59"}});
  // Stored as "2025-03-31T23:30:00Z", the late event sorts before "2025-03-31T23:59" and is kept.
  // The all-day event in early March is now before the period.
  EXPECT_EQ(dotted.evidence["count"], 1);
  // Reading changes nothing, so it announces nothing.
  EXPECT_TRUE(events->events().empty());
}

TEST_F(CalendarArmsTest, SyncWithoutFeedsSaysSo) {
  // Having no subscriptions is a normal outcome with every count at zero, not a failure.
  EXPECT_EQ(execute("calendar_sync", Json::object()),
            ok_outcome("Es ist kein Kalender abonniert — es gab nichts abzuholen.",
                       Json{{"sources", 0},
                            {"added", 0},
                            {"updated", 0},
                            {"removed", 0},
                            {"unchanged_sources", 0}}));
}

TEST_F(CalendarArmsTest, SyncCountsTheFeedsThatCameAndFailsWhenNoneDid) {
  mirevast::testing::FeedServer feeds;
  feeds.answer("/a.ics", {.body = mirevast::testing::feed_calendar({"1|20240501T090000Z|Eins",
                                                                    "2|20240502T090000Z|Zwei",
                                                                    "3|20240503T090000Z|Drei"})});
  feeds.answer("/b.ics", {.body = mirevast::testing::feed_calendar({"4|20240501T090000Z|Vier"})});
  // Subscribing fetches the feed at once, so both feeds' events are in the table before the next
  // step. That is also why the error answers are set up later.
  ASSERT_TRUE(calendar::add_calendar_subscription(state, "A", feeds.url("/a.ics")));
  ASSERT_TRUE(calendar::add_calendar_subscription(state, "B", feeds.url("/b.ics")));
  // Takes away the three events of the first feed behind the sync's back. Its content has not
  // changed, yet the next sync must count them as 3 new and not treat the source as unchanged.
  live.exec("DELETE FROM calendar_events WHERE summary <> 'Vier'");
  feeds.answer("/b.ics", {.status = 404});
  // The second feed now answers 404 and is left out of the number of sources. Its stored event is
  // not counted as removed, so one failing feed does not spoil the result of the other.
  EXPECT_EQ(execute("calendar_sync", Json::object()).message,
            "1 Quellen abgeholt: 3 neu, 0 geändert, 0 entfernt (0 davon unverändert).");
  // The second feed still answers 404, so now no feed succeeds and the whole tool fails. The
  // message names status 500, the error of the feed subscribed first.
  feeds.answer("/a.ics", {.status = 500});
  EXPECT_EQ(execute("calendar_sync", Json::object()),
            failed_outcome("Der Kalender-Server antwortete mit Status 500."));
}

}  // namespace
}  // namespace mirevast::agent
