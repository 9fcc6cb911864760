/*
 * Executes jobs by kind for both the background runner and the user's manual start, and serves the
 * lists of runs and notices. Executing only produces a result; storing it is a separate step that
 * the caller takes afterwards. The functions behind the commands resolve the account's scope first
 * and query the store within it.
 */
#include "domains/automation/automation_runs.hpp"

#include <fmt/core.h>

#include "base/echoed_value.hpp"
#include "base/rfc3339_time.hpp"
#include "base/try.hpp"
#include "domains/automation/automation_connection.hpp"
#include "domains/automation/automation_scope.hpp"
#include "domains/automation/automation_service.hpp"
#include "domains/automation/automation_store.hpp"
#include "domains/automation/mentor_check.hpp"
#include "domains/automation/run_slot.hpp"

namespace mirevast::automation {

namespace {

// The note about missed slots is added to both the outcome and the notice. With an empty note, the
// title "Tee" and the text "Kanne holen", the notice reads: Erinnerung „Tee“: Kanne holen. The
// job's memory is left as it is.
AutomationExecution remind(const AutomationJob& job, std::string_view note) {
  return AutomationExecution{"Erinnerung gezeigt" + std::string(note),
                             fmt::format("Erinnerung „{}“: {}{}", job.title, job.text, note),
                             std::nullopt};
}

// The text is built from the clock, so two manual runs of a job in the same millisecond would get
// the same slot, and the second could not claim it.
std::string manual_slot(const AutomationService& service) {
  return "manual:" +
         base::format_utc(service.clock()->now(), {.zone_letter = true, .milliseconds = true});
}

}  // namespace

std::expected<AutomationExecution, JobFailure> execute_automation_job(runtime::AppState& state,
                                                                      std::string_view scope,
                                                                      const AutomationJob& job,
                                                                      std::uint32_t missed) {
  const std::string note = missed_slots_note(missed);
  if (job.kind == kReminderKind) {
    return remind(job, note);
  }
  if (job.kind == kMentorCheckKind) {
    return run_mentor_automation_job(state, scope, job, note);
  }
  // create_job refuses other kinds, but a stored row may still hold one. The runner records this
  // text as the outcome, while run_job_now returns it as an error.
  return std::unexpected(JobFailure{fmt::format("Unbekannte Auftragsart „{}“ — nicht ausgeführt.",
                                                base::echoed_value(job.kind))});
}

std::expected<std::vector<AutomationRun>, AutomationError> job_runs(runtime::AppState& state,
                                                                    std::int64_t job_id) {
  MIREVAST_TRY(const std::string scope, automation_scope(state));
  // The job itself is not looked up first, so an unknown id is not answered with not_found here.
  return on_connection(state, [&](sqlite3* db) { return list_automation_runs(db, scope, job_id); });
}

std::expected<std::vector<AutomationRun>, AutomationError> latest_notices(
    runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, automation_scope(state));
  return on_connection(
      state, [&](sqlite3* db) { return list_automation_notices(db, scope, kNoticeLimit); });
}

// Takes the id of the run, not of its job; the scope goes along with it to the store.
std::expected<void, AutomationError> mark_notice_read(runtime::AppState& state,
                                                      std::int64_t run_id) {
  MIREVAST_TRY(const std::string scope, automation_scope(state));
  MIREVAST_TRY(on_connection(
      state, [&](sqlite3* db) { return mark_automation_run_read(db, run_id, scope); }));
  return {};
}

std::expected<AutomationRun, AutomationError> run_job_now(runtime::AppState& state,
                                                          std::int64_t job_id) {
  MIREVAST_TRY(const std::string scope, automation_scope(state));
  MIREVAST_TRY(const auto job, on_connection(state, [&](sqlite3* db) {
                 return get_automation_job(db, job_id, scope);
               }));
  if (!job) {
    return std::unexpected(automation_error(AutomationError::Kind::not_found));
  }
  // No slots count as missed, because a manual run stands for no scheduled one.
  auto execution = execute_automation_job(state, scope, *job, 0);
  if (!execution) {
    // Leaves before anything is stored, unlike the runner, which records a failed execution as the
    // run's outcome.
    return std::unexpected(automation_error(std::move(execution).error()));
  }
  // Taken after the execution, so the slot names the moment the job finished, not the moment the
  // user started it.
  const std::string slot = manual_slot(state.service<AutomationService>());
  MIREVAST_TRY(
      auto run, on_connection(state, [&](sqlite3* db) {
        // The absent next run tells the store to leave the schedule alone; the runner passes the
        // next slot here instead.
        return record_automation_run(
            db, *job,
            RunRecord{
                .slot = slot, .result = *execution, .manual = true, .next_run_at = std::nullopt});
      }));
  // No error but no run either means that the slot was taken. The job has been executed by then,
  // but its result is dropped.
  if (!run) {
    return std::unexpected(automation_error(AutomationError::Kind::already_run));
  }
  return std::move(*run);
}

}  // namespace mirevast::automation
