/*
 * Creates, lists, pauses, resumes and deletes jobs. Each operation first resolves the account's
 * scope and passes it to the store with every query, then works through on_connection, which
 * borrows a connection for one storage call. Creating and resuming share start_now, so both set
 * the anchor and the next run in the same way. An empty result from the store for a single job
 * becomes not_found.
 */
#include "domains/automation/automation_jobs.hpp"

#include <fmt/core.h>

#include "base/echoed_value.hpp"
#include "base/rfc3339_time.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "base/zone_time.hpp"
#include "domains/automation/automation_connection.hpp"
#include "domains/automation/automation_scope.hpp"
#include "domains/automation/automation_service.hpp"
#include "domains/automation/automation_store.hpp"
#include "domains/automation/next_run.hpp"

namespace mirevast::automation {

namespace {

// Returns the same type as check_new_job, so a check can refuse and leave in one statement.
std::expected<void, AutomationError> refuse(std::string text) {
  return std::unexpected(automation_error(AutomationError::Kind::invalid, std::move(text)));
}

std::expected<void, AutomationError> check_new_job(const NewJob& job) {
  if (job.kind != kReminderKind && job.kind != kMentorCheckKind) {
    return refuse(fmt::format("Unbekannte Auftragsart „{}“.", base::echoed_value(job.kind)));
  }
  if (base::is_blank(job.title)) {
    return refuse("Der Auftrag braucht einen Namen.");
  }
  // Only a reminder needs a text, because the text is what its notice shows; a mentor check may
  // come with a blank one.
  if (job.kind == kReminderKind && base::is_blank(job.text)) {
    return refuse("Eine Erinnerung braucht einen Text.");
  }
  // validate_schedule answers with the refusal text, so a filled optional means the schedule is
  // bad and an empty one lets the job through.
  if (auto refusal = validate_schedule(job.schedule)) {
    return refuse(std::move(*refusal));
  }
  return {};
}

// The anchor and the first run of a schedule that starts now, as stored texts.
struct Start {
  std::string anchor_at;
  std::string next_run_at;
};

// The current instant serves twice: as the anchor, and as the moment after which the first run is
// sought. It is cut to whole seconds first, so a job created at 10:15:30.7 is anchored at
// 10:15:30.
std::expected<Start, AutomationError> start_now(const AutomationService& service,
                                                const Schedule& schedule) {
  const auto now = std::chrono::floor<std::chrono::seconds>(service.clock()->now());
  const auto next = next_run_at(schedule, now, now, *service.zone());
  auto anchor_text = base::utc_instant_text(now);
  auto next_text = next ? base::utc_instant_text(*next) : std::nullopt;
  // A schedule without a next run and an instant that cannot be written as text end in the same
  // error, so a Start that is returned has both texts.
  if (!anchor_text || !next_text) {
    return std::unexpected(
        automation_error(AutomationError::Kind::database, "instant out of range"));
  }
  return Start{std::move(*anchor_text), std::move(*next_text)};
}

std::expected<AutomationJob, AutomationError> found(std::optional<AutomationJob> job) {
  if (!job) {
    return std::unexpected(automation_error(AutomationError::Kind::not_found));
  }
  return std::move(*job);
}

}  // namespace

std::expected<AutomationJob, AutomationError> create_job(runtime::AppState& state,
                                                         const NewJob& job) {
  // The scope comes before the input check, so without an account the caller hears of that and not
  // of a fault in the job.
  MIREVAST_TRY(const std::string scope, automation_scope(state));
  const auto& service = state.service<AutomationService>();
  MIREVAST_TRY(check_new_job(job));
  MIREVAST_TRY(const Start start, start_now(service, job.schedule));
  const std::string schedule = write_schedule(job.schedule);
  // Title and text are trimmed only here, after the blank checks, so the row holds "Tee" for an
  // input of "  Tee ". The anchor and the next run come from the same Start and belong together.
  const NewJobRow row{scope,
                      job.kind,
                      base::trim_white_space(job.title),
                      base::trim_white_space(job.text),
                      schedule,
                      start.anchor_at,
                      start.next_run_at};
  return on_connection(state, [&](sqlite3* db) { return insert_automation_job(db, row); });
}

std::expected<std::vector<AutomationJob>, AutomationError> list_jobs(runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, automation_scope(state));
  return on_connection(state, [&](sqlite3* db) { return list_automation_jobs(db, scope); });
}

std::expected<AutomationJob, AutomationError> pause_job(runtime::AppState& state, std::int64_t id) {
  MIREVAST_TRY(const std::string scope, automation_scope(state));
  MIREVAST_TRY(auto paused, on_connection(state, [&](sqlite3* db) {
                 return pause_automation_job(db, id, scope);
               }));
  return found(std::move(paused));
}

// The stored schedule has to be read first, since the new times are worked out from it. Reading
// and updating borrow a connection each, so the job may be deleted in between; the second call of
// found turns that into not_found too.
std::expected<AutomationJob, AutomationError> resume_job(runtime::AppState& state,
                                                         std::int64_t id) {
  MIREVAST_TRY(const std::string scope, automation_scope(state));
  MIREVAST_TRY(auto stored, on_connection(state, [&](sqlite3* db) {
                 return get_automation_job(db, id, scope);
               }));
  MIREVAST_TRY(const AutomationJob job, found(std::move(stored)));
  const auto schedule = parse_schedule(job.schedule);
  if (!schedule) {
    return std::unexpected(automation_error(AutomationError::Kind::unreadable_schedule));
  }
  // The stored anchor and next run play no part: a job resumed at 14:20:05 gets 14:20:05 as its
  // anchor, whatever it had before the pause.
  MIREVAST_TRY(const Start start, start_now(state.service<AutomationService>(), *schedule));
  MIREVAST_TRY(auto resumed, on_connection(state, [&](sqlite3* db) {
                 return resume_automation_job(db, id, scope, start.anchor_at, start.next_run_at);
               }));
  return found(std::move(resumed));
}

std::expected<void, AutomationError> delete_job(runtime::AppState& state, std::int64_t id) {
  MIREVAST_TRY(const std::string scope, automation_scope(state));
  MIREVAST_TRY(const bool deleted, on_connection(state, [&](sqlite3* db) {
                 return delete_automation_job(db, id, scope);
               }));
  // False from the store means that no job of this id was deleted in the scope.
  if (!deleted) {
    return std::unexpected(automation_error(AutomationError::Kind::not_found));
  }
  return {};
}

}  // namespace mirevast::automation
