// The recurring jobs' commands through the dispatcher on a live database in the local scope: the
// created job's form, the refusals (none stores a row), pausing and resuming, manual runs and
// the notices, another account's jobs, and the mentor check against a fake focus.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "automation_fakes.hpp"
#include "domains/automation/automation_service.hpp"
#include "support/live_commands_test.hpp"

namespace mirevast::automation {
namespace {

using mirevast::testing::message_of;

Json schedule(std::string_view text) {
  return Json::parse(text);
}

class AutomationCommandsTest : public mirevast::testing::LiveCommandsTest {
 protected:
  AutomationCommandsTest() : LiveCommandsTest(runtime::RuntimeMode::production_cloud) {}

  // The base class prepares the state first. With the clock and the zone both set here, the
  // expected slots depend neither on the machine's time nor on its zone; Berlin is one hour ahead
  // of UTC on the January dates used.
  void SetUp() override {
    LiveCommandsTest::SetUp();
    service().set_clock(clock);
    service().set_zone(named_zone("Europe/Berlin"));
  }

  AutomationService& service() { return state.service<AutomationService>(); }

  // Starts from a valid reminder every 30 minutes and lets args replace whole top-level values, so
  // a test names only what differs. A given schedule replaces the default one entirely and is not
  // merged into it.
  Json create(Json args) {
    Json job = {{"kind", "reminder"}, {"title", "Wasser"}, {"text", "trinken"}};
    job["schedule"] = schedule(R"({"kind":"every","minutes":30})");
    if (args.is_object()) {  // create({}) passes null
      job.update(args);
    }
    return call("automation_create", job);
  }

  // Neither count filters by scope, so a row stored under another account would show up too.
  std::int64_t jobs() { return count("SELECT count(*) FROM automation_jobs"); }
  std::int64_t runs() { return count("SELECT count(*) FROM automation_runs"); }

  // The service holds this same object, so a later clock->set moves the service's time without
  // binding it again.
  std::shared_ptr<SetClock> clock = std::make_shared<SetClock>("2025-01-10T10:00:00Z");
};

// Returns the keys in the order the object gives them, so a comparison checks their order as well
// as their names.
std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) {
    keys.push_back(key);
  }
  return keys;
}

TEST_F(AutomationCommandsTest, CreatesATrimmedActiveJobWithItsScheduleAsText) {
  // The fraction must not reach the schedule: the anchor is expected as 10:00:00Z and the next run
  // exactly 30 minutes later, at 10:30:00Z.
  clock->set("2025-01-10T10:00:00.750Z");
  // The schedule arrives with its keys swapped and an unknown one added. It is stored in a fixed
  // form, kind first and without "x", and answered as text, not as an object.
  const Json created = create({{"title", "  Wasser "},
                               {"text", " trinken "},
                               {"schedule", schedule(R"({"minutes":30,"kind":"every","x":1})")}});
  EXPECT_EQ(keys_of(created),
            (std::vector<std::string>{"id", "scope", "kind", "title", "text", "schedule",
                                      "anchorAt", "nextRunAt", "status", "createdAt", "lastRunAt",
                                      "lastOutcome", "when"}));
  EXPECT_EQ(created["scope"], "local");
  EXPECT_EQ(created["title"], "Wasser");
  EXPECT_EQ(created["text"], "trinken");
  EXPECT_EQ(created["schedule"], R"({"kind":"every","minutes":30})");
  EXPECT_EQ(created["when"], "alle 30 Minuten");
  EXPECT_EQ(created["status"], "active");
  EXPECT_EQ(created["anchorAt"], "2025-01-10T10:00:00Z");
  EXPECT_EQ(created["nextRunAt"], "2025-01-10T10:30:00Z");
  EXPECT_TRUE(created["lastRunAt"].is_null());
  EXPECT_TRUE(std::regex_match(created["createdAt"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
  // The list must give the job in exactly the form that create answered, field for field.
  EXPECT_EQ(call("automation_list"), Json::array({created}));
}

TEST_F(AutomationCommandsTest, RefusalsStoreNothing) {
  // The args are laid over the valid job of create, so each case is refused for what it names. The
  // answer is the whole reply: an object with a message for a refused value, a plain string for a
  // schedule of the wrong shape.
  struct Case {
    Json args;
    Json answer;
  };
  for (const Case& c : {
           // The kind is matched with its case. Where a refusal quotes the input, control
           // characters are dropped first: the escape character, the carriage return and the line
           // feed go, while the printable "[2J" stays. A blank title is reported before an empty
           // text. The minutes 0 and 10081 lie just outside the allowed range, whose upper end is
           // one week (7 * 1440 = 10080).
           Case{{{"kind", "Reminder"}}, message_of("Unbekannte Auftragsart „Reminder“.")},
           Case{{{"kind", "\x1b[2Jreminder\r\n"}},
                message_of("Unbekannte Auftragsart „[2Jreminder“.")},
           Case{{{"title", "   "}, {"text", ""}}, message_of("Der Auftrag braucht einen Namen.")},
           Case{{{"text", " "}}, message_of("Eine Erinnerung braucht einen Text.")},
           Case{{{"schedule", schedule(R"({"kind":"every","minutes":0})")}},
                message_of("Alle 0 Minuten geht nicht — erlaubt sind 1 bis 10080.")},
           Case{{{"schedule", schedule(R"({"kind":"every","minutes":10081})")}},
                message_of("Alle 10081 Minuten geht nicht — erlaubt sind 1 bis 10080.")},
           Case{{{"schedule", schedule(R"({"kind":"daily","at":"24:00"})")}},
                message_of("„24:00“ ist keine Uhrzeit der Form 08:30.")},
           Case{{{"schedule", schedule(R"({"kind":"daily","at":"\u001b[2J08:30\r\n"})")}},
                message_of("„[2J08:30“ ist keine Uhrzeit der Form 08:30.")},
           Case{{{"schedule", schedule(R"({"minutes":5})")}},
                Json("„schedule“ hat nicht die erwartete Form.")},
           Case{{{"schedule", "alle 5"}}, Json("„schedule“ hat nicht die erwartete Form.")},
       }) {
    EXPECT_EQ(create(c.args), c.answer) << c.args.dump();
  }
  // Counted once after all cases, so a row left behind by even one refusal fails here.
  EXPECT_EQ(jobs(), 0);
}

TEST_F(AutomationCommandsTest, DailyJobsRunAtTheLocalTimeAndDescribeItAsStored) {
  clock->set("2025-01-15T22:58:00Z");  // 23:58 in Berlin
  // The blanks around the time are accepted when it is read but kept when it is stored, which is
  // why the description below has two spaces before 23:59 and one after it.
  const Json today = create({{"schedule", schedule(R"({"kind":"daily","at":" 23:59 "})")}});
  EXPECT_EQ(today["nextRunAt"], "2025-01-15T22:59:00Z");
  EXPECT_EQ(today["when"], "täglich um  23:59 ");
  EXPECT_EQ(today["schedule"], R"({"kind":"daily","at":" 23:59 "})");
  // This is 23:59:30 in Berlin, half a minute after today's slot, so the first run falls on the
  // next day.
  clock->set("2025-01-15T22:59:30Z");
  EXPECT_EQ(create({{"schedule", schedule(R"({"kind":"daily","at":"23:59"})")}})["nextRunAt"],
            "2025-01-16T22:59:00Z");
}

TEST_F(AutomationCommandsTest, PauseResumeAndDeleteInTheScopeOnly) {
  const std::int64_t id = create({})["id"];
  const Json paused = call("automation_pause", {{"id", id}});
  EXPECT_EQ(paused["status"], "paused");
  EXPECT_TRUE(paused["nextRunAt"].is_null());
  // Pausing a paused job is no error and changes nothing in the answer.
  EXPECT_EQ(call("automation_pause", {{"id", id}}), paused);
  // Resuming sets a new anchor at the moment of the call, so the next run is 12:07 + 30 minutes =
  // 12:37. On the old anchor of 10:00 it would have been 12:30.
  clock->set("2025-01-10T12:07:00Z");
  const Json resumed = call("automation_resume", {{"id", id}});
  EXPECT_EQ(resumed["status"], "active");
  EXPECT_EQ(resumed["anchorAt"], "2025-01-10T12:07:00Z");
  EXPECT_EQ(resumed["nextRunAt"], "2025-01-10T12:37:00Z");

  // The commands of this test work in the local scope, so the other account's job is written
  // straight into the table.
  live.exec(
      "INSERT INTO automation_jobs (scope, kind, title, schedule, anchor_at, next_run_at, status) "
      "VALUES ('cloud:other', 'reminder', 'Fremd', '{\"kind\":\"every\",\"minutes\":5}', "
      "'2025-01-10T10:00:00Z', '2025-01-10T10:05:00Z', 'active')");
  const std::int64_t foreign = live.integer("SELECT max(id) FROM automation_jobs");
  // The refusal for another account's job is the same as for an id that no longer exists, as the
  // second delete below shows, so the answer does not reveal that the job is there.
  const Json missing = message_of("Diesen Auftrag gibt es nicht.");
  for (const char* command :
       {"automation_pause", "automation_resume", "automation_delete", "automation_run_now"}) {
    EXPECT_EQ(call(command, {{"id", foreign}}), missing) << command;
  }
  // Asking for the runs of a job outside the scope gives an empty list instead of a refusal.
  EXPECT_EQ(call("automation_runs", {{"id", foreign}}), Json::array());
  EXPECT_EQ(call("automation_list").size(), 1u);

  // With an unreadable schedule only resuming is refused, since it has to work out a next run. The
  // job can still be listed, run by hand and deleted.
  live.exec("UPDATE automation_jobs SET schedule = '{}' WHERE id = " + std::to_string(id));
  EXPECT_EQ(call("automation_resume", {{"id", id}}),
            message_of("Der gespeicherte Zeitplan ist unlesbar."));
  EXPECT_EQ(call("automation_list")[0]["when"], "unlesbarer Zeitplan");
  EXPECT_EQ(call("automation_run_now", {{"id", id}})["outcome"], "Erinnerung gezeigt");
  EXPECT_EQ(call("automation_delete", {{"id", id}}), Json(nullptr));
  EXPECT_EQ(runs(), 0) << "the job's runs go with it";
  EXPECT_EQ(call("automation_delete", {{"id", id}}), missing);
  // The type of the id is checked before any job is looked up, hence a message of its own and not
  // the one for a missing job.
  EXPECT_EQ(call("automation_pause", {{"id", "1"}}), Json("„id“ muss eine ganze Zahl sein."));
}

TEST_F(AutomationCommandsTest, AManualRunOfAPausedJobLeavesItsScheduleAlone) {
  const std::int64_t id = create({})["id"];
  call("automation_pause", {{"id", id}});
  // A manual run takes the current time in milliseconds as its slot. That keeps it apart from the
  // planned slots, which have no "manual:" in front.
  clock->set("2025-01-10T10:12:45.318Z");
  const Json run = call("automation_run_now", {{"id", id}});
  EXPECT_EQ(keys_of(run),
            (std::vector<std::string>{"id", "jobId", "scope", "slotAt", "ranAt", "missed",
                                      "outcome", "notice", "readAt", "manual"}));
  EXPECT_EQ(run["slotAt"], "manual:2025-01-10T10:12:45.318Z");
  EXPECT_EQ(run["manual"], 1);
  EXPECT_EQ(run["missed"], 0);
  EXPECT_EQ(run["outcome"], "Erinnerung gezeigt");
  EXPECT_EQ(run["notice"], "Erinnerung „Wasser“: trinken");
  // The clock has not moved, so this run would take the same slot as the one before and is
  // refused. From the next second on it works, and a whole second is written with .000.
  EXPECT_EQ(call("automation_run_now", {{"id", id}}), message_of("Gerade eben schon ausgeführt."));
  clock->set("2025-01-10T10:12:46Z");
  const Json second = call("automation_run_now", {{"id", id}});
  EXPECT_EQ(second["slotAt"], "manual:2025-01-10T10:12:46.000Z");
  // The manual run updates the job's last outcome but gives the paused job no next run.
  const Json job = call("automation_list")[0];
  EXPECT_TRUE(job["nextRunAt"].is_null());
  EXPECT_EQ(job["lastOutcome"], "Erinnerung gezeigt");
  EXPECT_EQ(call("automation_runs", {{"id", id}}), Json::array({second, run}));

  // The same holds for an active job: created at 10:12:46 with 30 minutes, it still has 10:42:46
  // as its next run after the manual one.
  const std::int64_t active = create({})["id"];
  call("automation_run_now", {{"id", active}});
  EXPECT_EQ(call("automation_list")[1]["nextRunAt"], "2025-01-10T10:42:46Z");
}

TEST_F(AutomationCommandsTest, NoticesAreTheFiftyNewestAndMarkedReadOnce) {
  const std::int64_t id = create({})["id"];
  // Writes the notices n0 to n59, each with its own slot. The 50 newest are therefore n59 down to
  // n10.
  for (int i = 0; i < 60; ++i) {
    live.exec("INSERT INTO automation_runs (job_id, scope, slot_at, outcome, notice) VALUES (" +
              std::to_string(id) + ", 'local', 's" + std::to_string(i) + "', 'o', 'n" +
              std::to_string(i) + "')");
  }
  // This run without a notice and the other account's run after it are newer than n59. If either
  // were let through, it would stand at the front of the list.
  live.exec("INSERT INTO automation_runs (job_id, scope, slot_at, outcome) VALUES (" +
            std::to_string(id) + ", 'local', 'quiet', 'o')");
  live.exec("INSERT INTO automation_runs (job_id, scope, slot_at, outcome, notice) VALUES (" +
            std::to_string(id) + ", 'cloud:other', 'foreign', 'o', 'fremd')");
  const Json notices = call("automation_notices");
  ASSERT_EQ(notices.size(), 50u);
  EXPECT_EQ(notices.front()["notice"], "n59");
  EXPECT_EQ(notices.back()["notice"], "n10");

  const std::int64_t newest = notices.front()["id"];
  EXPECT_EQ(call("automation_mark_read", {{"id", newest}}), Json(nullptr));
  // A notice that was read stays in the list and now carries the time of reading.
  const Json read_at = call("automation_notices").front()["readAt"];
  ASSERT_TRUE(read_at.is_string());
  // An old, recognisable time is put in, so that a second marking which overwrote it would show.
  live.exec("UPDATE automation_runs SET read_at = '2000-01-01 00:00:00' WHERE id = " +
            std::to_string(newest));
  EXPECT_EQ(call("automation_mark_read", {{"id", newest}}), Json(nullptr));
  EXPECT_EQ(call("automation_notices").front()["readAt"], "2000-01-01 00:00:00");
  const std::int64_t foreign =
      live.integer("SELECT id FROM automation_runs WHERE notice = 'fremd'");
  // Marking another account's notice, or an id that does not exist, answers null like a success.
  // The count below shows that the foreign row stayed unread.
  EXPECT_EQ(call("automation_mark_read", {{"id", foreign}}), Json(nullptr));
  EXPECT_EQ(count("SELECT count(*) FROM automation_runs WHERE read_at IS NOT NULL"), 1);
  EXPECT_EQ(call("automation_mark_read", {{"id", 999999}}), Json(nullptr));
}

TEST_F(AutomationCommandsTest, TheMentorCheckReportsOnlyWhatIsNew) {
  auto focus = std::make_shared<FakeFocus>();
  // The first value of an item is the key the job remembers; the other two make up the text of the
  // notice.
  focus->answer = std::vector<FocusItem>{{"invoice:7", "A", "a"}, {"goal:3", "B", "b"}};
  service().bind_focus_source(focus);
  // Unlike a reminder, a mentor check is accepted with an empty text.
  const Json job = create({{"kind", "mentor_check"}, {"title", "Fokus"}, {"text", ""}});
  ASSERT_EQ(job["kind"], "mentor_check") << job.dump();
  const std::int64_t id = job["id"];

  const Json first = call("automation_run_now", {{"id", id}});
  EXPECT_EQ(first["outcome"], "2 Punkt(e) im Fokus, 2 neu");
  EXPECT_EQ(first["notice"], "Neu im Mentor-Fokus: A — a · B — b");
  // The keys of the list just seen are stored with the job, in the order of the answer; the next
  // run is compared with them.
  EXPECT_EQ(live.text("SELECT memory FROM automation_jobs"), R"(["invoice:7","goal:3"])");
  // The fake writes month and day without leading zeros, hence 2025-1-10.
  EXPECT_EQ(focus->asked, (std::vector<std::string>{"local 2025-1-10"}));

  // Each further run needs a later time, because a second one in the same millisecond would be
  // refused.
  clock->set("2025-01-10T10:00:01Z");
  const Json second = call("automation_run_now", {{"id", id}});
  EXPECT_EQ(second["outcome"], "2 Punkt(e) im Fokus, 0 neu");
  EXPECT_TRUE(second["notice"].is_null());
  EXPECT_EQ(call("automation_notices").size(), 1u);

  // goal:3 is remembered from the last run, so the notice names goal:4 alone.
  focus->answer = std::vector<FocusItem>{{"goal:4", "C", "c"}, {"goal:3", "B", "b"}};
  clock->set("2025-01-10T10:00:02Z");
  EXPECT_EQ(call("automation_run_now", {{"id", id}})["notice"], "Neu im Mentor-Fokus: C — c");

  // A memory that is no list does not stop the run, which writes a proper one back. With nothing
  // in focus that is an empty list.
  live.exec("UPDATE automation_jobs SET memory = '{}'");
  focus->answer = std::vector<FocusItem>{};
  clock->set("2025-01-10T10:00:03Z");
  EXPECT_EQ(call("automation_run_now", {{"id", id}})["outcome"], "0 Punkt(e) im Fokus, 0 neu");
  EXPECT_EQ(live.text("SELECT memory FROM automation_jobs"), "[]");

  // On a manual run the failure goes back to the caller with its message and code. The four runs
  // counted below are the four successful ones above.
  focus->answer = std::unexpected(JobFailure{"Bitte melde dich an, um Mirevast zu nutzen.", "x"});
  clock->set("2025-01-10T10:00:04Z");
  EXPECT_EQ(call("automation_run_now", {{"id", id}}),
            (Json{{"message", "Bitte melde dich an, um Mirevast zu nutzen."}, {"code", "x"}}));
  EXPECT_EQ(runs(), 4) << "a failed manual run leaves no trace";
}

}  // namespace
}  // namespace mirevast::automation
