#pragma once
// The goals of the hosted backend, a model of their own beside the device's: a free title and
// description, an optional metric name, target and current values as reals in the owner's
// units, a deadline kept as text and a status the backend sets; no period, currency or type.
// Rows are read by their snake_case columns (unknown ones skipped, an optional one missing or
// null alike) and reach the front end as camelCase objects with every key present.

#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/record_form.hpp"

namespace mirevast::goals {

// A row of the hosted table "business_goals".
struct GoalRow {
  std::string id;
  std::string title;
  std::optional<std::string> description;
  std::optional<std::string> target_metric;
  std::optional<double> target_value;
  std::optional<double> current_value;
  std::optional<std::string> deadline;
  std::string status;
  std::string created_at;
};

inline constexpr std::string_view kGoalColumns =
    "id,title,description,target_metric,target_value,current_value,deadline,status,created_at";

const base::RecordForm<GoalRow>& goal_row_form();

// {"id", "title", "description", "targetMetric", "targetValue", "currentValue", "deadline",
// "status", "createdAt"}; a real that is not finite is null.
Json cloud_goal_json(const GoalRow& row);

// A new hosted goal: the title is sent trimmed, the rest as given.
struct NewCloudGoal {
  std::string title;
  std::optional<std::string> description;
  std::optional<std::string> target_metric;
  std::optional<double> target_value;
  std::optional<std::string> deadline;
};

// What a change replaces; an absent member leaves the stored field as it is, so a change can
// never set a field back to null.
struct GoalChanges {
  std::optional<std::string> title;
  std::optional<std::string> description;
  std::optional<std::string> target_metric;
  std::optional<double> target_value;
  std::optional<std::string> deadline;

  bool empty() const {
    return !title && !description && !target_metric && !target_value && !deadline;
  }
};

// All six members, in ascending key order, an absent value as null.
Json goal_create_body(std::string_view organization_id, const NewCloudGoal& goal);

// One member for each present field, in ascending key order.
Json build_goal_patch_body(const GoalChanges& changes);

}  // namespace mirevast::goals
