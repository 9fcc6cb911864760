/*
 * Maps hosted goals between the backend's snake_case columns and the JSON the program sends or
 * shows. Rows come in through one shared form and go out to the front end with camelCase keys,
 * while the bodies for creating and changing a goal keep the column names. Creation writes absent
 * values as null; a change leaves them out.
 */
#include "domains/goals/goal_rows.hpp"

#include <cmath>

#include "base/real_forms.hpp"

namespace mirevast::goals {

namespace {

Json real_or_null(const std::optional<double>& value) {
  return value && std::isfinite(*value) ? Json(*value) : Json(nullptr);
}

}  // namespace

const base::RecordForm<GoalRow>& goal_row_form() {
  using base::json_only_field;
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for callers. The names here match kGoalColumns, which the list request selects; a column added
  // to one belongs in the other.
  static const base::RecordForm<GoalRow> form{
      "GoalRow",
      {json_only_field("id", &GoalRow::id, base::TextForm{}),
       json_only_field("title", &GoalRow::title, base::TextForm{}),
       json_only_field("description", &GoalRow::description, base::OptionalTextForm{}),
       json_only_field("target_metric", &GoalRow::target_metric, base::OptionalTextForm{}),
       json_only_field("target_value", &GoalRow::target_value, base::OptionalRealForm{}),
       json_only_field("current_value", &GoalRow::current_value, base::OptionalRealForm{}),
       json_only_field("deadline", &GoalRow::deadline, base::OptionalTextForm{}),
       json_only_field("status", &GoalRow::status, base::TextForm{}),
       json_only_field("created_at", &GoalRow::created_at, base::TextForm{})}};
  return form;
}

Json cloud_goal_json(const GoalRow& row) {
  return Json{{"id", row.id},
              {"title", row.title},
              {"description", or_null(row.description)},
              {"targetMetric", or_null(row.target_metric)},
              {"targetValue", real_or_null(row.target_value)},
              {"currentValue", real_or_null(row.current_value)},
              {"deadline", or_null(row.deadline)},
              {"status", row.status},
              {"createdAt", row.created_at}};
}

Json goal_create_body(std::string_view organization_id, const NewCloudGoal& goal) {
  return Json{{"deadline", or_null(goal.deadline)},
              {"description", or_null(goal.description)},
              {"organization_id", organization_id},
              {"target_metric", or_null(goal.target_metric)},
              {"target_value", real_or_null(goal.target_value)},
              {"title", goal.title}};
}

// Starts from an empty object so that changes without any member give {} and not null. With just a
// title and a target of 50 the body has two members, target_value and title, and the other columns
// are not mentioned.
Json build_goal_patch_body(const GoalChanges& changes) {
  Json body = Json::object();
  if (changes.deadline) {
    body["deadline"] = *changes.deadline;
  }
  if (changes.description) {
    body["description"] = *changes.description;
  }
  if (changes.target_metric) {
    body["target_metric"] = *changes.target_metric;
  }
  if (changes.target_value) {
    body["target_value"] = real_or_null(changes.target_value);
  }
  if (changes.title) {
    body["title"] = *changes.title;
  }
  return body;
}

}  // namespace mirevast::goals
