#pragma once
// A business goal on the device: what the owner wants to reach in a period (its definition) and
// the progress recorded against it, kept in columns of their own so that neither write can
// overwrite the other. Both values are hundredths of the goal's unit: cents for a money goal
// (no target metric), the count times 100 otherwise. A goal never measured has no recording
// time, which tells it apart from one measured at zero.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "base/json.hpp"
#include "db/db_error.hpp"
#include "db/typed_columns.hpp"

namespace mirevast::goals {

struct BusinessGoalRecord {
  std::int64_t id = 0;
  std::int64_t organization_id = 0;
  std::optional<std::string> title;
  std::string goal_type;
  std::optional<std::string> target_metric;
  std::int64_t target_value_cents = 0;
  std::int64_t current_value_cents = 0;
  std::optional<std::string> progress_recorded_at;
  std::string scope;
  std::string currency;
  std::string period_start;
  std::string period_end;
  std::string created_at;
};

// What a goal is, as created or replaced; texts are stored exactly as given.
struct GoalDefinition {
  std::optional<std::string> title;
  std::string goal_type;
  std::optional<std::string> target_metric;
  std::int64_t target_value_cents = 0;
  std::string currency;
  std::string period_start;
  std::string period_end;
};

// By column name; a missing column or a value of another type fails the row.
std::expected<BusinessGoalRecord, db::DbError> read_goal_row(const db::TypedColumns& row);

// The 13 members in the record's order, an absent value as null.
Json goal_json(const BusinessGoalRecord& goal);

// Appends the text goal_json writes for the goal, for lists too long to build as values first.
void append_goal_json(std::string& out, const BusinessGoalRecord& goal);

}  // namespace mirevast::goals
