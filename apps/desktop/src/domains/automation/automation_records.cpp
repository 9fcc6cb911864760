/*
 * Carries jobs and runs from database rows into records and from records into the front end's
 * JSON. Columns are found by name, so a query may list them in any order but has to supply all
 * that are read here.
 */
#include "domains/automation/automation_records.hpp"

#include "base/json.hpp"
#include "domains/automation/schedule.hpp"

namespace mirevast::automation {

// The values fill the struct by position. Their order has to follow the declaration of
// AutomationJob: two neighbouring text fields swapped here would still compile and put each value
// in the wrong place.
AutomationJob read_automation_job_row(const db::NamedColumns& row) {
  return AutomationJob{row.int64("id"),
                       row.text("scope"),
                       row.text("kind"),
                       row.text("title"),
                       row.text("text"),
                       row.text("schedule"),
                       row.text("anchor_at"),
                       row.optional_text("next_run_at"),
                       row.text("status"),
                       row.text("memory"),
                       row.text("created_at"),
                       row.optional_text("last_run_at"),
                       row.optional_text("last_outcome")};
}

// Filled by position as well. The notice and the time it was read may be missing, so they are read
// as optional.
AutomationRun read_automation_run_row(const db::NamedColumns& row) {
  return AutomationRun{
      row.int64("id"),     row.int64("job_id"),         row.text("scope"),
      row.text("slot_at"), row.text("ran_at"),          row.int64("missed"),
      row.text("outcome"), row.optional_text("notice"), row.optional_text("read_at"),
      row.int64("manual")};
}

Json automation_job_view_json(const AutomationJob& job) {
  // Parsed only for "when". A stored text that does not read yields the fallback words instead of
  // an error, so one such job does not stop the whole list from being shown.
  const auto schedule = parse_schedule(job.schedule);
  return Json{{"id", job.id},
              {"scope", job.scope},
              {"kind", job.kind},
              {"title", job.title},
              {"text", job.text},
              {"schedule", job.schedule},
              {"anchorAt", job.anchor_at},
              {"nextRunAt", or_null(job.next_run_at)},
              {"status", job.status},
              {"createdAt", job.created_at},
              {"lastRunAt", or_null(job.last_run_at)},
              {"lastOutcome", or_null(job.last_outcome)},
              {"when", schedule ? describe_schedule(*schedule) : "unlesbarer Zeitplan"}};
}

// The "manual" key goes out as a number, not as true or false, because the record holds an
// integer.
Json automation_run_json(const AutomationRun& run) {
  return Json{
      {"id", run.id},           {"jobId", run.job_id},           {"scope", run.scope},
      {"slotAt", run.slot_at},  {"ranAt", run.ran_at},           {"missed", run.missed},
      {"outcome", run.outcome}, {"notice", or_null(run.notice)}, {"readAt", or_null(run.read_at)},
      {"manual", run.manual}};
}

}  // namespace mirevast::automation
