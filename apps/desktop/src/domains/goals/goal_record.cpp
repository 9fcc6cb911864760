/*
 * Turns a database row into a goal record, and a goal record into JSON in two forms: a value built
 * in memory, or text appended straight to a buffer. Reading stops at the first column that fails,
 * so a caller gets a complete record or an error. Both writers spell out the same thirteen keys in
 * the same order by hand, so a key added, renamed or moved in one has to change in the other too.
 */
#include "domains/goals/goal_record.hpp"

#include "base/json_text.hpp"
#include "base/try.hpp"

namespace mirevast::goals {

// The title, the target metric and the recording time go through optional_text and may be absent
// in the record; the other columns are read as required. The record is local, so fields filled
// before a failure are dropped with it.
std::expected<BusinessGoalRecord, db::DbError> read_goal_row(const db::TypedColumns& row) {
  BusinessGoalRecord goal;
  MIREVAST_TRY(goal.id, row.integer("id"));
  MIREVAST_TRY(goal.organization_id, row.integer("organization_id"));
  MIREVAST_TRY(goal.title, row.optional_text("title"));
  MIREVAST_TRY(goal.goal_type, row.text("goal_type"));
  MIREVAST_TRY(goal.target_metric, row.optional_text("target_metric"));
  MIREVAST_TRY(goal.target_value_cents, row.integer("target_value_cents"));
  MIREVAST_TRY(goal.current_value_cents, row.integer("current_value_cents"));
  MIREVAST_TRY(goal.progress_recorded_at, row.optional_text("progress_recorded_at"));
  MIREVAST_TRY(goal.scope, row.text("scope"));
  MIREVAST_TRY(goal.currency, row.text("currency"));
  MIREVAST_TRY(goal.period_start, row.text("period_start"));
  MIREVAST_TRY(goal.period_end, row.text("period_end"));
  MIREVAST_TRY(goal.created_at, row.text("created_at"));
  return goal;
}

Json goal_json(const BusinessGoalRecord& goal) {
  return Json{{"id", goal.id},
              {"organizationId", goal.organization_id},
              {"title", or_null(goal.title)},
              {"goalType", goal.goal_type},
              {"targetMetric", or_null(goal.target_metric)},
              {"targetValueCents", goal.target_value_cents},
              {"currentValueCents", goal.current_value_cents},
              {"progressRecordedAt", or_null(goal.progress_recorded_at)},
              {"scope", goal.scope},
              {"currency", goal.currency},
              {"periodStart", goal.period_start},
              {"periodEnd", goal.period_end},
              {"createdAt", goal.created_at}};
}

// Nothing is cleared from the buffer, so goals can be written one after another into one list.
// Each key after the first carries its own leading comma, which works because absent values are
// written as null instead of being left out. Stored texts go through append_json_string, as a
// quote or backslash in them would otherwise break the surrounding JSON.
void append_goal_json(std::string& out, const BusinessGoalRecord& goal) {
  out += "{\"id\":";
  base::append_json_integer(out, goal.id);
  out += ",\"organizationId\":";
  base::append_json_integer(out, goal.organization_id);
  out += ",\"title\":";
  base::append_json_or_null(out, goal.title);
  out += ",\"goalType\":";
  base::append_json_string(out, goal.goal_type);
  out += ",\"targetMetric\":";
  base::append_json_or_null(out, goal.target_metric);
  out += ",\"targetValueCents\":";
  base::append_json_integer(out, goal.target_value_cents);
  out += ",\"currentValueCents\":";
  base::append_json_integer(out, goal.current_value_cents);
  out += ",\"progressRecordedAt\":";
  base::append_json_or_null(out, goal.progress_recorded_at);
  out += ",\"scope\":";
  base::append_json_string(out, goal.scope);
  out += ",\"currency\":";
  base::append_json_string(out, goal.currency);
  out += ",\"periodStart\":";
  base::append_json_string(out, goal.period_start);
  out += ",\"periodEnd\":";
  base::append_json_string(out, goal.period_end);
  out += ",\"createdAt\":";
  base::append_json_string(out, goal.created_at);
  out += '}';
}

}  // namespace mirevast::goals
