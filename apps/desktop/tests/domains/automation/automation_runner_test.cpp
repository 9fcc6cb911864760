// The runner's passes on a live database under a set clock: the due slot and the slots passed
// over, one run per slot however often the pass comes, failures recorded as such, rows that do
// not read skipped, a job paused or deleted while the pass runs, and the pass's announcement.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "app/automation_runner_loop.hpp"
#include "automation_fakes.hpp"
#include "base/read_file.hpp"
#include "domains/automation/automation_runs.hpp"
#include "domains/automation/automation_service.hpp"
#include "logging/log_file_sink.hpp"
#include "logging/logging.hpp"
#include "support/live_commands_test.hpp"
#include "support/recording_events.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::automation {
namespace {

class AutomationRunnerTest : public mirevast::testing::LiveCommandsTest {
 protected:
  AutomationRunnerTest() : LiveCommandsTest(runtime::RuntimeMode::production_cloud) {}

  // The recorder and the clock are put in after the base class has prepared the state, so each
  // pass runs at the set time and its announcements can be read back.
  void SetUp() override {
    LiveCommandsTest::SetUp();
    state.events = events;
    service().set_clock(clock);
    service().set_zone(named_zone("Europe/Berlin"));
  }

  AutomationService& service() { return state.service<AutomationService>(); }

  // Writes the row directly, past the checks of the create command, so a test can give a next run
  // in the past, a foreign scope or values that do not read. The values go between single quotes
  // as they are and must contain none themselves. The new row has the highest id, which is
  // returned.
  std::int64_t insert_job(std::string_view kind, std::string_view schedule, std::string_view anchor,
                          std::string_view next, std::string_view scope = "local") {
    live.exec(
        "INSERT INTO automation_jobs (scope, kind, title, text, schedule, anchor_at, "
        "next_run_at, status) VALUES ('" +
        std::string(scope) + "', '" + std::string(kind) + "', 'Wasser', 'trinken', '" +
        std::string(schedule) + "', '" + std::string(anchor) + "', '" + std::string(next) +
        "', 'active')");
    return live.integer("SELECT max(id) FROM automation_jobs");
  }

  // A NULL comes back as the text "NULL", so tests can tell it from an empty value. Numbers are
  // read as text too, hence comparisons such as "3".
  std::string job_column(std::int64_t id, std::string_view column) {
    return live.text("SELECT coalesce(" + std::string(column) +
                     ", 'NULL') FROM automation_jobs WHERE id = " + std::to_string(id));
  }
  // Reads the run with the highest id only, so it must be asked before a later run is written.
  std::string run_column(std::string_view column) {
    return live.text("SELECT coalesce(" + std::string(column) +
                     ", 'NULL') FROM automation_runs ORDER BY id DESC LIMIT 1");
  }
  std::int64_t runs() { return count("SELECT count(*) FROM automation_runs"); }

  std::shared_ptr<mirevast::testing::RecordingEvents> events =
      std::make_shared<mirevast::testing::RecordingEvents>();
  std::shared_ptr<SetClock> clock = std::make_shared<SetClock>("2025-01-10T12:30:00Z");
};

constexpr std::string_view kHourly = R"({"kind":"every","minutes":60})";

TEST_F(AutomationRunnerTest, RunsTheLatestSlotOnceAndCountsThePassedOnes) {
  // At 12:30 the slots 09:00, 10:00, 11:00 and 12:00 are due. Only the latest is run, the three
  // before it are counted as missed, and the next run is 13:00.
  const std::int64_t id =
      insert_job("reminder", kHourly, "2025-01-10T06:00:00Z", "2025-01-10T09:00:00Z");
  EXPECT_EQ(app::run_automation_pass(state), 1u);
  EXPECT_EQ(run_column("slot_at"), "2025-01-10T12:00:00Z");
  EXPECT_EQ(run_column("missed"), "3");
  EXPECT_EQ(run_column("manual"), "0");
  EXPECT_EQ(run_column("outcome"),
            "Erinnerung gezeigt (3 Termine dazwischen verpasst — nicht nachgeholt)");
  EXPECT_EQ(run_column("notice"),
            "Erinnerung „Wasser“: trinken (3 Termine dazwischen verpasst — nicht nachgeholt)");
  EXPECT_EQ(job_column(id, "next_run_at"), "2025-01-10T13:00:00Z");
  EXPECT_EQ(job_column(id, "last_outcome"), run_column("outcome"));
  // The event carries the number of runs the pass recorded, as text.
  EXPECT_EQ(events->payloads(app::kAutomationRanEvent), (std::vector<std::string>{"1"}));

  clock->set("2025-01-10T12:30:30Z");
  EXPECT_EQ(app::run_automation_pass(state), 0u);
  EXPECT_EQ(runs(), 1);
  EXPECT_EQ(events->payloads(app::kAutomationRanEvent).size(), 1u) << "a quiet pass says nothing";

  // A slot is due from its exact second on. With nothing passed over, the outcome and the notice
  // lose their remark about missed slots.
  clock->set("2025-01-10T13:00:00Z");
  EXPECT_EQ(app::run_automation_pass(state), 1u);
  EXPECT_EQ(run_column("outcome"), "Erinnerung gezeigt");
  EXPECT_EQ(run_column("notice"), "Erinnerung „Wasser“: trinken");
}

TEST_F(AutomationRunnerTest, AOneMinuteJobSeventyDaysBehindRunsOnceWithTheExactCount) {
  // From 1 January to 12 March 2025 are 31 + 28 + 11 = 70 days. The slots from 00:01 on the first
  // day up to 00:01 on the last are 70 * 1440 + 1 = 100801; the latest is run and 100800 are
  // missed.
  clock->set("2025-03-12T00:01:30Z");
  const std::int64_t id = insert_job("reminder", R"({"kind":"every","minutes":1})",
                                     "2025-01-01T00:00:00Z", "2025-01-01T00:01:00Z");
  EXPECT_EQ(app::run_automation_pass(state), 1u);
  EXPECT_EQ(run_column("missed"), "100800");
  EXPECT_EQ(run_column("slot_at"), "2025-03-12T00:01:00Z");
  EXPECT_EQ(job_column(id, "next_run_at"), "2025-03-12T00:02:00Z");
  EXPECT_EQ(app::run_automation_pass(state), 0u);
}

TEST_F(AutomationRunnerTest, TwoJobsInOnePassAreAnnouncedTogether) {
  insert_job("reminder", kHourly, "2025-01-10T06:00:00Z", "2025-01-10T12:00:00Z");
  // 13:00 in Berlin is 12:00 UTC in January. The slots of 9 and 10 January have both passed, so
  // the second is run with one missed.
  const std::int64_t daily = insert_job("reminder", R"({"kind":"daily","at":"13:00"})",
                                        "2025-01-01T00:00:00Z", "2025-01-09T12:00:00Z");
  // Due one second after the set time, so this pass must leave it alone. The job after it is due
  // but belongs to another scope, which leaves two runs.
  insert_job("reminder", kHourly, "2025-01-10T06:00:00Z", "2025-01-10T12:30:01Z");
  insert_job("reminder", kHourly, "2025-01-10T06:00:00Z", "2025-01-10T12:00:00Z", "cloud:other");
  EXPECT_EQ(app::run_automation_pass(state), 2u);
  EXPECT_EQ(events->payloads(app::kAutomationRanEvent), (std::vector<std::string>{"2"}));
  EXPECT_EQ(live.text("SELECT slot_at || ' ' || missed FROM automation_runs WHERE job_id = " +
                      std::to_string(daily)),
            "2025-01-10T12:00:00Z 1")
      << "13:00 in Berlin";
  EXPECT_EQ(job_column(daily, "next_run_at"), "2025-01-11T12:00:00Z");
}

TEST_F(AutomationRunnerTest, FailuresAreRecordedAndTheScheduleMovesOn) {
  auto focus = std::make_shared<FakeFocus>();
  // A failure without a code. Here the runner writes it down as a run, unlike a manual run, which
  // hands the failure to its caller and stores nothing.
  focus->answer = std::unexpected(JobFailure{"Der Fokus ist gerade nicht lesbar."});
  service().bind_focus_source(focus);
  const std::int64_t id =
      insert_job("mentor_check", kHourly, "2025-01-10T06:00:00Z", "2025-01-10T12:00:00Z");
  // The failed run counts like any other in the pass's result.
  EXPECT_EQ(app::run_automation_pass(state), 1u);
  EXPECT_EQ(run_column("outcome"), "Nicht ausgeführt: Der Fokus ist gerade nicht lesbar.");
  EXPECT_EQ(run_column("notice"), "NULL");
  // A failed check leaves the remembered keys as they were, so nothing counts as seen that was
  // never shown.
  EXPECT_EQ(job_column(id, "memory"), "[]");
  EXPECT_EQ(job_column(id, "next_run_at"), "2025-01-10T13:00:00Z");

  // This job is never stored; it goes straight to the execution, to show that an unknown kind
  // comes back as a failure with its name in the message.
  AutomationJob unknown;
  unknown.kind = "report";
  const auto executed = execute_automation_job(state, "local", unknown, 0);
  ASSERT_FALSE(executed);
  EXPECT_EQ(executed.error().message, "Unbekannte Auftragsart „report“ — nicht ausgeführt.");
}

TEST_F(AutomationRunnerTest, RowsThatDoNotReadAreSkippedPassAfterPass) {
  // Each row has one value that does not read: a schedule without a kind, one that is not JSON, an
  // anchor that is no time, a next run with a blank and no zone, and one that is a mere word.
  for (const auto& [schedule, anchor, next] : std::vector<std::array<std::string_view, 3>>{
           {"{}", "2025-01-10T06:00:00Z", "2025-01-10T12:00:00Z"},
           {"kein JSON", "2025-01-10T06:00:00Z", "2025-01-10T12:00:00Z"},
           {kHourly, "gestern", "2025-01-10T12:00:00Z"},
           {kHourly, "2025-01-10T06:00:00Z", "2025-01-10 12:00:00"},
           {kHourly, "2025-01-10T06:00:00Z", "bald"}}) {
    insert_job("reminder", schedule, anchor, next);
  }
  // The second pass meets the same rows again and must skip them just as quietly: no run and no
  // event.
  EXPECT_EQ(app::run_automation_pass(state), 0u);
  EXPECT_EQ(app::run_automation_pass(state), 0u);
  EXPECT_EQ(runs(), 0);
  EXPECT_TRUE(events->events().empty());
}

// How often the real log, installed for two passes, names the skipped job.
std::size_t skipped_lines_after_two_passes(runtime::AppState& state) {
  const mirevast::testing::TempProfile profile;
  std::filesystem::create_directories(profile.log_dir());
  {
    // The guard lives only in this block, so the log is shut down before the file is read below.
    auto guard = logging::init_logging(profile.log_dir());
    app::run_automation_pass(state);
    app::run_automation_pass(state);
  }
  // A log file that cannot be read counts as empty text, so the result is 0 and the test fails
  // instead of crashing.
  const std::string log =
      base::read_whole_file(profile.log_dir() /
                            logging::log_file_name(std::chrono::system_clock::now()))
          .value_or("");
  std::size_t lines = 0;
  // Each search starts one character after the last match, so every occurrence is counted once and
  // the loop ends when none is left.
  for (auto at = log.find("automation job skipped"); at != std::string::npos;
       at = log.find("automation job skipped", at + 1)) {
    ++lines;
  }
  return lines;
}

using AutomationRunnerDeathTest = AutomationRunnerTest;

// In a child of its own: the real log may be installed once per process.
TEST_F(AutomationRunnerDeathTest, AnUnreadableJobIsLoggedOncePerRun) {
  insert_job("reminder", "{}", "2025-01-10T06:00:00Z", "2025-01-10T12:00:00Z");
  // The statement runs in a child process, so its result can reach the test only through the exit
  // code: 0 if the two passes together logged exactly one line, otherwise 1.
  EXPECT_EXIT(std::exit(skipped_lines_after_two_passes(state) == 1 ? 0 : 1),
              ::testing::ExitedWithCode(0), "");
}

TEST_F(AutomationRunnerTest, AClaimedSlotIsNotRecordedTwice) {
  const std::int64_t id =
      insert_job("reminder", kHourly, "2025-01-10T06:00:00Z", "2025-01-10T12:00:00Z");
  // The slot the job is due for already has a run, while the job still names it as its next one,
  // as if another pass had got there first.
  live.exec("INSERT INTO automation_runs (job_id, scope, slot_at, outcome) VALUES (" +
            std::to_string(id) + ", 'local', '2025-01-10T12:00:00Z', 'erster')");
  EXPECT_EQ(app::run_automation_pass(state), 0u);
  EXPECT_EQ(runs(), 1);
  // A pass that finds the slot taken leaves the job's row alone too: neither the next run nor the
  // last outcome is written.
  EXPECT_EQ(job_column(id, "next_run_at"), "2025-01-10T12:00:00Z");
  EXPECT_EQ(job_column(id, "last_outcome"), "NULL");
}

TEST_F(AutomationRunnerTest, AJobPausedOrDeletedDuringThePassIsHandledAndThePassGoesOn) {
  auto focus = std::make_shared<FakeFocus>();
  focus->answer = std::vector<FocusItem>{{"goal:1", "Ziel · Umsatz", "liegt zurück"}};
  service().bind_focus_source(focus);
  const std::int64_t paused =
      insert_job("mentor_check", kHourly, "2025-01-10T06:00:00Z", "2025-01-10T12:00:00Z");
  const std::int64_t deleted =
      insert_job("mentor_check", kHourly, "2025-01-10T06:00:00Z", "2025-01-10T12:00:00Z");
  // The reminder comes last, to show that the pass carries on after both disturbed jobs.
  const std::int64_t reminder =
      insert_job("reminder", kHourly, "2025-01-10T06:00:00Z", "2025-01-10T12:00:00Z");
  int asked = 0;
  // The fake calls this before it returns its answer, so the change lands after the pass has
  // picked the job up and before its result is stored. The first call pauses one job, the second
  // deletes the other, which relies on the jobs being taken in the order they were inserted.
  focus->while_asked = [&] {
    live.exec(++asked == 1 ? "UPDATE automation_jobs SET status = 'paused', next_run_at = NULL "
                             "WHERE id = " +
                                 std::to_string(paused)
                           : "DELETE FROM automation_jobs WHERE id = " + std::to_string(deleted));
  };
  // The paused job's run and the reminder's count; the deleted job's does not.
  EXPECT_EQ(app::run_automation_pass(state), 2u);
  // The pass must not undo the pause by writing 13:00 as the next run. The keys the check saw are
  // stored all the same, so they are not reported as new after resuming.
  EXPECT_EQ(job_column(paused, "next_run_at"), "NULL");
  EXPECT_EQ(job_column(paused, "memory"), R"(["goal:1"])");
  EXPECT_EQ(job_column(reminder, "next_run_at"), "2025-01-10T13:00:00Z");
  // No run may be left behind for a job that no longer exists.
  EXPECT_EQ(count("SELECT count(*) FROM automation_runs WHERE job_id = " + std::to_string(deleted)),
            0);
  EXPECT_EQ(events->payloads(app::kAutomationRanEvent), (std::vector<std::string>{"2"}));
}

}  // namespace
}  // namespace mirevast::automation
