/*
 * Carries out the account's due jobs one after another and counts the runs it recorded. For each
 * job the slot is resolved, the job executed, and the result stored together with the next run.
 * Connections are borrowed for loading and recording only, so the runner holds none of its own
 * while a job executes. Trouble with one job is logged or passed over and does not end the pass.
 */
#include "domains/automation/automation_runner.hpp"

#include <optional>
#include <string>

#include "base/rfc3339_time.hpp"
#include "base/try.hpp"
#include "base/zone_time.hpp"
#include "domains/automation/automation_connection.hpp"
#include "domains/automation/automation_runs.hpp"
#include "domains/automation/automation_scope.hpp"
#include "domains/automation/automation_service.hpp"
#include "domains/automation/automation_store.hpp"
#include "domains/automation/run_slot.hpp"
#include "logging/logging.hpp"

namespace mirevast::automation {

namespace {

using std::chrono::sys_seconds;

constexpr std::string_view kTarget = "mirevast::automation";

std::optional<sys_seconds> read_instant(const std::optional<std::string>& text) {
  const auto instant = text ? base::parse_rfc3339(*text) : std::nullopt;
  if (!instant) {
    return std::nullopt;
  }
  return std::chrono::floor<std::chrono::seconds>(*instant);
}

// A due job's slot, or none when its schedule, anchor or next run does not read.
std::optional<RunSlot> slot_of(const AutomationJob& job, sys_seconds now, const LocalZone& zone) {
  const auto schedule = parse_schedule(job.schedule);
  const auto anchor = read_instant(job.anchor_at);
  const auto next = read_instant(job.next_run_at);
  if (!schedule || !anchor || !next) {
    return std::nullopt;
  }
  return resolve_run_slot(*schedule, *anchor, *next, now, zone);
}

void report_unreadable(AutomationService& service, const AutomationJob& job) {
  // A skipped job keeps its stored next run, so it can come up as due again in later passes; the
  // service remembers the id to keep the warning from repeating.
  if (service.first_report_of_unreadable(job.id)) {
    logging::warn(kTarget, "automation job skipped: its schedule or times do not read",
                  {{"job", std::to_string(job.id)}});
  }
}

// What to record: the execution, or the failure written as its outcome.
AutomationExecution outcome_of(std::expected<AutomationExecution, JobFailure> execution) {
  // A failure becomes an ordinary result without notice or memory. It is therefore recorded like a
  // success, which claims the slot and moves the job on to its next run.
  if (execution) {
    return std::move(*execution);
  }
  return AutomationExecution{"Nicht ausgeführt: " + execution.error().message, std::nullopt,
                             std::nullopt};
}

// Whether the job was recorded; a failure is logged unless the job was deleted meanwhile.
bool run_one(runtime::AppState& state, std::string_view scope, const AutomationJob& job,
             sys_seconds now) {
  auto& service = state.service<AutomationService>();
  const auto slot = slot_of(job, now, *service.zone());
  const auto slot_text = slot ? base::utc_instant_text(slot->slot) : std::nullopt;
  const auto next_text = slot ? base::utc_instant_text(slot->next) : std::nullopt;
  // Both texts are needed for recording, so they are checked before the job is carried out;
  // otherwise it could run with no way to claim its slot.
  if (!slot_text || !next_text) {
    report_unreadable(service, job);
    return false;
  }
  const AutomationExecution execution =
      outcome_of(execute_automation_job(state, scope, job, slot->missed));
  auto recorded = on_connection(state, [&](sqlite3* db) {
    return record_automation_run(db, job,
                                 RunRecord{*slot_text, slot->missed, execution, false, *next_text});
  });
  if (recorded) {
    // Recording can succeed in the database and still give no run, when the slot was already
    // claimed. That is not counted and not logged.
    return recorded->has_value();
  }
  // The job is looked up again to tell a deletion from a real failure. If the lookup itself fails,
  // the warning is written all the same, with the error from recording.
  auto still_there =
      on_connection(state, [&](sqlite3* db) { return get_automation_job(db, job.id, scope); });
  if (!still_there || still_there->has_value()) {
    logging::warn(kTarget, "automation run not recorded",
                  {{"job", std::to_string(job.id)}, {"error", describe(recorded.error())}});
  }
  return false;
}

}  // namespace

std::expected<std::size_t, AutomationError> run_due_automations(runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, runner_scope(state));
  // One instant serves the whole pass, so a slow job does not shift the slot that the jobs after
  // it resolve to.
  const auto now =
      std::chrono::floor<std::chrono::seconds>(state.service<AutomationService>().clock()->now());
  MIREVAST_TRY(const auto due, on_connection(state, [&](sqlite3* db) {
                 return load_due_automation_jobs(db, scope, now);
               }));
  std::size_t recorded = 0;
  for (const AutomationJob& job : due) {
    // With three jobs due and one of them unreadable, the count returned is 2.
    recorded += run_one(state, scope, job, now) ? 1 : 0;
  }
  return recorded;
}

}  // namespace mirevast::automation
