/*
 * Turns calls from the front end into calls on the automation domain, and the records that come
 * back into JSON. A handler reads its arguments first, then asks for the app state, then calls one
 * domain function; the first of these steps to fail ends the handler through MIREVAST_TRY. The
 * handlers share no state and are private to this file, so they can be called only through the
 * registry entries made at the end.
 */
#include "domains/automation/automation_commands.hpp"

#include "base/json_list.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "domains/automation/automation_error_commands.hpp"
#include "domains/automation/automation_jobs.hpp"
#include "domains/automation/automation_runs.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::automation {

namespace {

constexpr auto kOwner = commands::Subsystem::automation;

// Kind, title, text and schedule are read in that order, so a call with several faults is answered
// for the first. Whether the kind is known or the title blank is left to create_job.
commands::Arg<NewJob> read_new_job(const commands::Call& call) {
  NewJob job;
  MIREVAST_TRY(job.kind, commands::required_text(call, "kind"));
  MIREVAST_TRY(job.title, commands::required_text(call, "title"));
  MIREVAST_TRY(job.text, commands::required_text(call, "text"));
  MIREVAST_TRY(const Json schedule, commands::required_value(call, "schedule"));
  // The parser's own failure is dropped here; the caller gets the general refusal that names
  // "schedule" as malformed.
  auto read = read_schedule_value(schedule);
  if (!read) {
    return std::unexpected(commands::Failure::text(
        commands::argument_refusal("schedule", commands::ArgFault::malformed)));
  }
  job.schedule = std::move(*read);
  return job;
}

commands::Outcome create_command(commands::Call& call) {
  MIREVAST_TRY(const NewJob job, read_new_job(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const AutomationJob created, create_job(*state, job));
  return automation_job_view_json(created);
}

commands::Outcome list_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto jobs, list_jobs(*state));
  return json_list(jobs, automation_job_view_json);
}

// Pausing and resuming differ only in the domain function, so it is a template argument: each
// instantiation is a plain function that fits the registry like the others. Change has to take the
// state and a job id and give back the changed job.
template <auto Change>
commands::Outcome job_change_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const AutomationJob job, Change(*state, id));
  return automation_job_view_json(job);
}

commands::Outcome delete_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(delete_job(*state, id));
  // Success has no value to show, hence null. A job that was not there does not get this far,
  // since delete_job fails with not_found.
  return Json(nullptr);
}

commands::Outcome runs_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto runs, job_runs(*state, id));
  return json_list(runs, automation_run_json);
}

commands::Outcome notices_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto runs, latest_notices(*state));
  return json_list(runs, automation_run_json);
}

// The id here is that of a run, as automation_runs and automation_notices list it, not the id of
// its job.
commands::Outcome mark_read_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(mark_notice_read(*state, id));
  return Json(nullptr);
}

commands::Outcome run_now_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // The job is carried out and recorded inside this call, so the answer comes only after both are
  // done.
  MIREVAST_TRY(const AutomationRun run, run_job_now(*state, id));
  return automation_run_json(run);
}

}  // namespace

void register_automation_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  registry.add({"automation_create", Kind::async, kOwner, false, create_command});
  registry.add({"automation_list", Kind::async, kOwner, false, list_command});
  registry.add({"automation_pause", Kind::async, kOwner, false, job_change_command<pause_job>});
  registry.add({"automation_resume", Kind::async, kOwner, false, job_change_command<resume_job>});
  registry.add({"automation_delete", Kind::async, kOwner, false, delete_command});
  registry.add({"automation_runs", Kind::async, kOwner, false, runs_command});
  registry.add({"automation_notices", Kind::async, kOwner, false, notices_command});
  registry.add({"automation_mark_read", Kind::async, kOwner, false, mark_read_command});
  registry.add({"automation_run_now", Kind::async, kOwner, false, run_now_command});
}

}  // namespace mirevast::automation
