// Subscribed feeds through the dispatcher against the TLS feed double: adding and the first
// refresh, conditional refreshes, the feed's differences written, the fixed failure texts kept
// on the row (never the address), refreshing all, switching and removing.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "net/http_client.hpp"
#include "support/dense_calendar_rule.hpp"
#include "support/feed_server.hpp"
#include "support/live_commands_test.hpp"

namespace mirevast::calendar {
namespace {

using mirevast::testing::feed_calendar;
using mirevast::testing::FeedAnswer;
using mirevast::testing::message_of;

// Expected for a 401 as well as a 403. The tests compare it whole, both with the command's answer
// and with lastError in the listing, so a change of wording must be made here too.
const std::string kDenied =
    "Der Kalender lehnt den Zugriff ab. Die Adresse wurde vermutlich beim Anbieter zurückgezogen.";
// Expected for a path that was given no answer and for an explicit 404. A 410 does not get this
// text but the general one with its status number.
const std::string kGone = "Unter dieser Adresse liegt kein Kalender mehr.";
// Shared by two different faults: a body cut off in transfer and a body that is too large.
const std::string kUnreadable = "Die Antwort des Kalender-Servers war nicht lesbar.";
const std::string kWebPage =
    "Unter dieser Adresse liegt kein Kalender, sondern eine Webseite. Prüfe, ob es wirklich die "
    "iCal-Adresse ist.";

// Each test gets a fresh object of this class and with it a feed server of its own, so answers and
// recorded requests do not carry over from one test to the next. A typical test registers an
// answer, subscribes through the dispatcher, changes the answer or the stored row, refreshes, and
// then compares the answer, the listing and the tables.
class FeedSubscriptionCommandsTest : public mirevast::testing::LiveCommandsTest {
 protected:
  FeedSubscriptionCommandsTest() : LiveCommandsTest(runtime::RuntimeMode::production_cloud) {}

  // Each event is written as "uid|start|title". Serving a path a second time replaces its answer.
  // Last-Modified is the same for every version, so a test that serves new events must also give a
  // new etag.
  void serve(const std::string& path, std::vector<std::string> events, std::string etag) {
    feeds.answer(path, {.body = feed_calendar(events),
                        .etag = std::move(etag),
                        .last_modified = "Wed, 01 May 2024 07:00:00 GMT"});
  }

  // Adding includes the first refresh, so the answer is either the new row with its counts or an
  // error message. A failed add carries no id; use id_of to reach the row it left behind.
  Json add(const std::string& path, const std::string& name = "Arbeit") {
    return call("add_calendar_subscription", {{"name", name}, {"url", feeds.url(path)}});
  }

  // Reads the row through the list command instead of the table, so the fields are checked under
  // the names the dispatcher gives them. An id that is not listed yields a JSON null.
  Json subscription(std::int64_t id) {
    for (const Json& row : call("list_calendar_subscriptions")) {
      if (row["id"] == id) {
        return row;
      }
    }
    return nullptr;
  }

  // Finds the row by its full stored address, which works after a failed add too, because the row
  // is kept with its error.
  std::int64_t id_of(const std::string& path) {
    return count("SELECT id FROM calendar_subscriptions WHERE url = '" + feeds.url(path) + "'");
  }

  mirevast::testing::FeedServer feeds;
};

TEST_F(FeedSubscriptionCommandsTest, AddsAFeedAndRefreshesItConditionally) {
  serve("/feed.ics",
        {"a|20240501T090000Z|Eins", "b|20240502T090000Z|Zwei", "c|20240503T090000Z|Drei"},
        "\"v1\"");
  // The scheme is typed in capitals and as webcal on purpose: the row must come back with the
  // address that feeds.url gives. The name of two blanks likewise becomes "Kalender".
  const std::string typed = "WEBCAL://127.0.0.1:" + std::to_string(feeds.port()) + "/feed.ics";
  const Json added = call("add_calendar_subscription", {{"name", "  "}, {"url", typed}});
  EXPECT_EQ(added["name"], "Kalender");
  EXPECT_EQ(added["url"], feeds.url("/feed.ics"));
  EXPECT_EQ(added["provider"], "other");
  EXPECT_EQ(added["lastAdded"], 3);
  EXPECT_EQ(added["enabled"], true);
  EXPECT_EQ(added["lastError"], nullptr);
  EXPECT_NE(added["lastSyncedAt"], nullptr);
  EXPECT_EQ(audits("calendar_subscription_added"), 1);
  const std::int64_t id = added["id"];

  const Json unchanged = call("sync_calendar_subscription", {{"id", id}});
  // The whole object is compared, so a field that is added, dropped or renamed fails here, not
  // just a wrong count.
  EXPECT_EQ(unchanged, (Json{{"sourceKey", added["sourceKey"]},
                             {"added", 0},
                             {"updated", 0},
                             {"removed", 0},
                             {"unchanged", true},
                             {"readAsUtc", 0},
                             {"unknownZones", Json::array()},
                             {"readAsUtcNote", nullptr},
                             {"skippedSeries", 0},
                             {"skippedTitles", Json::array()},
                             {"note", nullptr}}));
  // Two requests are expected, one from adding and one from the refresh. The first has no
  // validator to send yet; the second returns both the ETag and the Last-Modified of the first
  // answer.
  const auto sent = feeds.requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].if_none_match, std::nullopt);
  EXPECT_EQ(sent[1].if_none_match, "\"v1\"");
  EXPECT_EQ(sent[1].if_modified_since, "Wed, 01 May 2024 07:00:00 GMT");

  // Against the first version, a is the same, b starts an hour later under a new title, c is
  // missing and d is new. That makes one updated, one removed and one added, and 3 - 1 + 1 = 3
  // stored events.
  serve("/feed.ics",
        {"a|20240501T090000Z|Eins", "b|20240502T100000Z|Zwei, später", "d|20240504T090000Z|Vier"},
        "\"v2\"");
  const Json changed = call("sync_calendar_subscription", {{"id", id}});
  EXPECT_EQ(changed["added"], 1);
  EXPECT_EQ(changed["updated"], 1);
  EXPECT_EQ(changed["removed"], 1);
  EXPECT_EQ(changed["unchanged"], false);
  EXPECT_EQ(count("SELECT count(*) FROM calendar_events WHERE source = '" +
                  added["sourceKey"].get<std::string>() + "'"),
            3);

  // The same feed added again keeps its row.
  EXPECT_EQ(add("/feed.ics", "Neu")["id"], id);
  // The second add used another name, so it is the address that identifies a feed.
  EXPECT_EQ(count("SELECT count(*) FROM calendar_subscriptions"), 1);
}

TEST_F(FeedSubscriptionCommandsTest, AFeedReadOnAnotherDayIsFetchedWhole) {
  serve("/feed.ics", {"a|20240501T090000Z|Eins"}, "\"v1\"");
  const std::int64_t id = add("/feed.ics")["id"];
  // Establishes that a refresh on the same day is conditional, so the different result below comes
  // from the changed day alone.
  EXPECT_EQ(call("sync_calendar_subscription", {{"id", id}})["unchanged"], true);
  // The stored occurrences are of an old day's window: the server is not asked whether
  // anything changed.
  live.exec("UPDATE calendar_subscriptions SET window_day = '2000-01-01'");
  // One event is stored, so this query names its row; the same id must be there after the whole
  // read.
  const std::int64_t row = count("SELECT id FROM calendar_events");
  const Json whole = call("sync_calendar_subscription", {{"id", id}});
  // False although no event differs: "unchanged" reports that the server confirmed the stored
  // version, not that the comparison found nothing.
  EXPECT_EQ(whole["unchanged"], false);
  // Fetched whole and equal to what is stored: nothing is written.
  EXPECT_EQ(whole["added"], 0);
  EXPECT_EQ(whole["updated"], 0);
  EXPECT_EQ(whole["removed"], 0);
  EXPECT_EQ(count("SELECT id FROM calendar_events"), row);
  EXPECT_EQ(feeds.requests().back().if_none_match, std::nullopt);
  // The whole read also renewed the stored day, so the next refresh is conditional again.
  EXPECT_EQ(call("sync_calendar_subscription", {{"id", id}})["unchanged"], true);
}

// The feed holds one event of each kind: a weekly series whose zone name has a prefix, a series of
// one occurrence per second since 1970, and a single event in an unknown zone.
TEST_F(FeedSubscriptionCommandsTest, AFeedsSeriesAndWhatItsReadingLeftOut) {
  feeds.answer("/series.ics",
               {.body = "BEGIN:VCALENDAR\r\n"
                        "BEGIN:VEVENT\r\nUID:weekly\r\nDTSTART;TZID=/mozilla.org/20050126_1/"
                        "Europe/Berlin:20200106T090000\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Runde\r\n"
                        "END:VEVENT\r\n"
                        "BEGIN:VEVENT\r\nUID:dense\r\nDTSTART:19700101T000000Z\r\n"
                        "RRULE:FREQ=SECONDLY\r\nSUMMARY:Tick\r\nEND:VEVENT\r\n"
                        "BEGIN:VEVENT\r\nUID:lost\r\nDTSTART;TZID=Nowhere:20240501T090000\r\n"
                        "SUMMARY:Irgendwo\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
                .etag = "\"s1\""});
  const Json added = add("/series.ics");
  const std::int64_t weeks =
      count("SELECT count(*) FROM calendar_events WHERE uid LIKE 'weekly#%'");
  // The window moves with the day the test runs, so the number of weekly occurrences inside it can
  // differ slightly; hence a range and not a figure.
  EXPECT_GE(weeks, 56);
  EXPECT_LE(weeks, 58);
  // The one on top of the weekly occurrences is the event in the unknown zone, which is stored
  // with its time read as UTC. The dense series adds nothing.
  EXPECT_EQ(added["lastAdded"], weeks + 1);
  EXPECT_EQ(added["lastReadAsUtc"], 1);
  EXPECT_EQ(added["lastUnknownZones"], Json::array({"Nowhere"}));
  EXPECT_EQ(added["lastReadAsUtcNote"], "Zeitzone unbekannt — als UTC gelesen");
  EXPECT_EQ(added["lastSkippedSeries"], 1);
  EXPECT_EQ(added["lastSkippedTitles"], Json::array({"Tick"}));
  EXPECT_EQ(added["lastNote"], "Wiederholung zu dicht — übersprungen");
  // Unchanged the same day: nothing read, and the row still says what the feed lacks.
  const Json again = call("sync_calendar_subscription", {{"id", added["id"]}});
  EXPECT_EQ(again["unchanged"], true);
  EXPECT_EQ(again["skippedSeries"], 0);
  EXPECT_EQ(subscription(added["id"])["lastSkippedSeries"], 1);
  EXPECT_EQ(subscription(added["id"])["lastUnknownZones"], Json::array({"Nowhere"}));
  // Read again whole without its faults, the row names none any more.
  feeds.answer("/series.ics",
               {.body = feed_calendar({"a|20240501T090000Z|Eins"}), .etag = "\"s2\""});
  // An old day makes the next refresh read the feed whole, as in the test above, whatever the etag
  // says.
  live.exec("UPDATE calendar_subscriptions SET window_day = '2000-01-01'");
  call("sync_calendar_subscription", {{"id", added["id"]}});
  const Json mended = subscription(added["id"]);
  // After a faultless read the counts are zero and the lists empty, while the note goes back to
  // null.
  EXPECT_EQ(mended["lastReadAsUtc"], 0);
  EXPECT_EQ(mended["lastUnknownZones"], Json::array());
  EXPECT_EQ(mended["lastReadAsUtcNote"], nullptr);
  EXPECT_EQ(mended["lastSkippedTitles"], Json::array());
}

// A feed whose rule would make the engine build millions of readings in one step answers at once
// with the series left out.
TEST_F(FeedSubscriptionCommandsTest, AFeedOfARuleOfMillionsOfReadingsAnswersAtOnce) {
  feeds.answer("/dicht.ics", {.body = mirevast::testing::dense_rule_document()});
  // The steady clock is unaffected by changes of the system time. The span covers the whole add,
  // including fetching the feed.
  const auto started = std::chrono::steady_clock::now();
  const Json added = add("/dicht.ics");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(6));
  EXPECT_EQ(added["lastSkippedSeries"], 1);
  EXPECT_EQ(added["lastSkippedTitles"], Json::array({"Jede Sekunde"}));
}

TEST_F(FeedSubscriptionCommandsTest, RemovingTheFeedsEventsByHandFetchesThemWhole) {
  serve("/feed.ics", {"a|20240501T090000Z|Eins"}, "\"v1\"");
  const Json added = add("/feed.ics");
  // The answer is the number of events deleted, here the feed's single one.
  EXPECT_EQ(call("delete_calendar_source", {{"source", added["sourceKey"]}}), 1);
  const Json again = call("sync_calendar_subscription", {{"id", added["id"]}});
  EXPECT_EQ(again["added"], 1);
  // The server still has "v1". Had the request named that etag, the feed would have counted as
  // unchanged and the deleted event would have stayed away.
  EXPECT_EQ(feeds.requests().back().if_none_match, std::nullopt);
}

TEST_F(FeedSubscriptionCommandsTest, KeepsEachFailureOnTheRowWithoutTheAddress) {
  serve("/ok.ics", {"a|20240501T090000Z|Eins"}, "\"v1\"");
  feeds.answer("/redirect.ics", {.status = 302, .location = feeds.url("/ok.ics")});
  // The target is plain http, and the expected text names the unencrypted redirect rather than a
  // failed connection.
  feeds.answer("/plain.ics", {.status = 302, .location = "http://127.0.0.1:1/ok.ics"});
  feeds.answer("/loop.ics", {.status = 302, .location = feeds.url("/loop.ics")});
  feeds.answer("/denied.ics", {.status = 401});
  feeds.answer("/forbidden.ics", {.status = 403});
  feeds.answer("/teapot.ics", {.status = 410});
  // The page contains the calendar's opening words inside its markup, so finding them somewhere in
  // the body must not be enough to accept it.
  feeds.answer("/page.ics", {.body = "<html><body>begin:vcalendar</body></html>"});
  // The body is a valid calendar; the incomplete transfer alone makes it unreadable.
  feeds.answer("/cut.ics", {.body = feed_calendar({"a|20240501T090000Z|Eins"}), .cut = true});
  // One byte more than 32 MiB: 32 * 1024 * 1024 + 1 = 33,554,433.
  feeds.answer("/huge.ics", {.huge = 32ull * 1024 * 1024 + 1});
  struct Case {
    std::string path;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {"/gone.ics", kGone},
           {"/denied.ics", kDenied},
           {"/forbidden.ics", kDenied},
           {"/teapot.ics", "Der Kalender-Server antwortete mit Status 410."},
           {"/page.ics", kWebPage},
           {"/cut.ics", kUnreadable},
           {"/huge.ics", kUnreadable},
           {"/plain.ics", "Der Kalender ist nicht erreichbar (unverschlüsselte Weiterleitung)."},
           {"/loop.ics", "Der Kalender ist nicht erreichbar (zu viele Weiterleitungen)."},
       }) {
    // The same text must reach the caller now and stay on the row for later listings.
    EXPECT_EQ(add(c.path), message_of(c.message)) << c.path;
    EXPECT_EQ(subscription(id_of(c.path))["lastError"], c.message) << c.path;
  }
  // A redirect to another encrypted address is followed, so the refusals above concern the target
  // or the repetition, not redirecting as such.
  EXPECT_EQ(add("/redirect.ics")["lastAdded"], 1);
  // Looks at the column itself across all rows of this test. Rows without an error do not count,
  // since LIKE on NULL does not match.
  EXPECT_EQ(count("SELECT count(*) FROM calendar_subscriptions WHERE last_error LIKE '%127.0.0.1%' "
                  "OR last_error LIKE '%.ics%'"),
            0);
  EXPECT_EQ(call("sync_calendar_subscription", {{"id", 999}}),
            message_of("Dieser Kalender ist nicht verbunden."));
}

// Unlike a feed that fails to load, a refused address leaves neither a row nor an audit entry.
TEST_F(FeedSubscriptionCommandsTest, RefusesAddressesThatAreNotEncrypted) {
  struct Case {
    std::string url;
    std::string message;
  };
  // "webcals" is close to an accepted scheme but is not one, and an address of only white space
  // gets the text for an empty field.
  for (const Case& c : std::vector<Case>{
           {"http://127.0.0.1/feed.ics",
            "Nur verschlüsselte Adressen (https) werden verbunden — die Kalender-Adresse ist wie "
            "ein Passwort."},
           {"webcals://example.org/x.ics",
            "Das ist keine Kalender-Adresse. Erwartet wird ein Link, der mit https:// oder "
            "webcal:// beginnt."},
           {" \n ", "Bitte füge die Kalender-Adresse ein."},
       }) {
    EXPECT_EQ(call("add_calendar_subscription", {{"name", "x"}, {"url", c.url}}),
              message_of(c.message));
  }
  EXPECT_EQ(count("SELECT count(*) FROM calendar_subscriptions"), 0);
  EXPECT_EQ(audits("calendar_subscription_added"), 0);
}

// The feed is served as in the tests that succeed; the trusted authority is what differs, so the
// error must come from the TLS connection and not from the feed's content.
TEST_F(FeedSubscriptionCommandsTest, AFeedOfAnUnknownAuthorityFailsItsTls) {
  serve("/feed.ics", {"a|20240501T090000Z|Eins"}, "\"v1\"");
  net::trust_extra_ca_file("");
  EXPECT_EQ(add("/feed.ics"), message_of("Der Kalender ist nicht erreichbar (TLS-Fehler)."));
}

TEST_F(FeedSubscriptionCommandsTest, RefreshesAllEnabledFeedsAndTellsWhenAllFailed) {
  // With no subscriptions the answer is an empty list, not an error.
  EXPECT_EQ(call("sync_all_calendar_subscriptions"), Json::array());
  serve("/one.ics", {"a|20240501T090000Z|Eins"}, "\"v1\"");
  serve("/two.ics", {"b|20240501T090000Z|Zwei"}, "\"v1\"");
  serve("/three.ics", {"c|20240501T090000Z|Drei"}, "\"v1\"");
  const std::int64_t one = add("/one.ics")["id"];
  const std::int64_t two = add("/two.ics")["id"];
  add("/three.ics");
  feeds.answer("/two.ics", {.status = 404});
  const Json results = call("sync_all_calendar_subscriptions");
  // Three feeds are enabled and one now answers 404. The list holds the two that succeeded; the
  // failure shows on its own row.
  ASSERT_EQ(results.size(), 2u) << results.dump();
  EXPECT_EQ(subscription(two)["lastError"], kGone);

  EXPECT_EQ(call("set_calendar_subscription_enabled", {{"id", one}, {"enabled", false}}), nullptr);
  EXPECT_EQ(subscription(one)["enabled"], false);
  EXPECT_EQ(call("remove_calendar_subscription", {{"id", id_of("/three.ics")}}), nullptr);
  // Removing the third feed took its event along, while switching a feed off or failing to refresh
  // it leaves its stored events in place.
  EXPECT_EQ(count("SELECT count(*) FROM calendar_events"), 2);  // one's and two's
  // The failing feed is now the only enabled one, so the call answers with its error instead of a
  // list.
  EXPECT_EQ(call("sync_all_calendar_subscriptions"), message_of(kGone));

  const Json database = message_of("Datenbankfehler. Bitte versuche es erneut.");
  // Removing or switching an unknown id gives the general database text, whereas refreshing one
  // has a text of its own.
  EXPECT_EQ(call("remove_calendar_subscription", {{"id", 999}}), database);
  EXPECT_EQ(call("set_calendar_subscription_enabled", {{"id", 999}, {"enabled", true}}), database);
  // The failed removal of id 999 wrote no audit entry, so the count stays at the one real removal.
  EXPECT_EQ(audits("calendar_subscription_removed"), 1);
}

}  // namespace
}  // namespace mirevast::calendar
