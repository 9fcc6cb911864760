// The real start-up starts the runner: a reminder whose next run lies three hours back runs once
// within 15 seconds of the server's start, its pass is announced on the event stream and logged,
// and the slots passed over are counted, not replayed.

#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/json.hpp"
#include "base/rfc3339_time.hpp"
#include "base/zone_time.hpp"
#include "db/statement.hpp"
#include "support/serve_process.hpp"
#include "support/started_profile.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono;

// Seeds the profile's database with an hourly reminder that is already overdue, starts a server on
// that profile, and follows its event stream until the pass is announced. The database and the log
// are read afterwards, so one pass is checked from three sides: event, stored run and log record.
// The row has to be stored before the server starts, because the start itself is what is being
// timed. Instants are compared as text, through the same helper that writes them into the row.
std::string stamp(sys_seconds instant) {
  return base::utc_instant_text(instant).value();
}

// The events of the stream until the first of that name, or a quiet `limit`.
std::vector<Json> events_until(const ServeProcess& server, std::string_view name, seconds limit) {
  httplib::Client client("127.0.0.1", server.port());
  // The read timeout ends a silent stream. The clock check in the receiver ends one that keeps
  // sending other events.
  client.set_read_timeout(limit);
  std::string stream;
  std::vector<Json> events;
  const auto started = steady_clock::now();
  client.Get("/events", {{"Authorization", "Bearer " + server.token()}},
             [&](const char* data, std::size_t length) {
               stream.append(data, length);
               // A chunk may hold part of an event or several, so text gathers in `stream` and is
               // cut at each blank line. An unfinished rest waits for the next chunk.
               for (auto end = stream.find("\n\n"); end != std::string::npos;
                    end = stream.find("\n\n")) {
                 if (stream.starts_with("data: ")) {
                   events.push_back(Json::parse(stream.substr(6, end - 6), nullptr, false));
                 }
                 stream.erase(0, end + 2);
               }
               const bool seen = !events.empty() && events.back().value("name", "") == name;
               // Returning false makes the client drop the connection, which would otherwise stay
               // open as long as the server streams.
               return !seen && steady_clock::now() - started < limit;
             });
  return events;
}

TEST(AutomationServe, ADueReminderRunsOnceSoonAfterStart) {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    GTEST_SKIP() << "no D-Bus session bus; run the tests through scripts/with-keyring";
  }
  StartedProfile started;
  // The extra minute puts the slot three hours later just behind now and the one after it 59
  // minutes ahead, so a slow start cannot move the expected slots.
  const sys_seconds stored_next = floor<seconds>(system_clock::now()) - hours(3) - minutes(1);
  started.with_database([&](sqlite3* db) {
    auto insert = db::Statement::prepare(
        db,
        "INSERT INTO automation_jobs (scope, kind, title, text, schedule, anchor_at, "
        "next_run_at, status) VALUES ('local', 'reminder', 'Wasser', 'trinken', "
        "'{\"kind\":\"every\",\"minutes\":60}', ?, ?, 'active')");
    ASSERT_TRUE(insert);
    insert->bind_text(1, stamp(stored_next)).bind_text(2, stamp(stored_next));
    ASSERT_TRUE(insert->run());
  });

  // Taken before the process starts, so the 15 seconds include start-up. The stream is followed
  // for up to 20, so a late pass fails on its time and not as a missing event.
  const auto begun = steady_clock::now();
  const ServeProcess server(started.profile());
  const std::vector<Json> events = events_until(server, "mirevast://automation-ran", seconds(20));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().value("name", ""), "mirevast://automation-ran");
  EXPECT_EQ(events.back()["payload"], 1);
  EXPECT_LT(steady_clock::now() - begun, seconds(15));

  std::string slot, next, outcome;
  // Starting values that the checks below refuse: a failed ASSERT inside the lambda leaves just
  // the lambda, and the test goes on.
  std::int64_t missed = -1, runs = 0;
  started.with_database([&](sqlite3* db) {
    auto run = db::Statement::prepare(
        db,
        "SELECT r.slot_at, r.missed, r.outcome, j.next_run_at, "
        "(SELECT count(*) FROM automation_runs) FROM automation_runs r JOIN automation_jobs j "
        "ON j.id = r.job_id");
    ASSERT_TRUE(run && run->step().value_or(false));
    slot = run->column_text(0);
    missed = run->column_int64(1);
    outcome = run->column_text(2);
    next = run->column_text(3);
    runs = run->column_int64(4);
  });
  // With a stored run at 09:00 and a start at 12:01, the slots 09:00, 10:00 and 11:00 are missed,
  // 12:00 runs and 13:00 is next.
  EXPECT_EQ(slot, stamp(stored_next + hours(3)));
  EXPECT_EQ(missed, 3);
  EXPECT_EQ(outcome, "Erinnerung gezeigt (3 Termine dazwischen verpasst — nicht nachgeholt)");
  EXPECT_EQ(next, stamp(stored_next + hours(4)));
  EXPECT_EQ(runs, 1);
  const std::string logs = started.logs();
  const auto line = logs.find("automation runs recorded");
  ASSERT_NE(line, std::string::npos) << logs;
  // A second record after the first would mean that another pass had run something.
  EXPECT_EQ(logs.find("automation runs recorded", line + 1), std::string::npos);
  EXPECT_NE(logs.find("runs=1", line), std::string::npos) << logs.substr(line, 200);
}

}  // namespace
}  // namespace mirevast::testing
