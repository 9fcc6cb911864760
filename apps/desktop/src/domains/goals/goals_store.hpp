#pragma once
// The one code that reads and writes the local table business_goals. Every operation works in
// one account scope and the one local organisation row: rows of another scope, and the
// quarantined "unattributed" ones, are invisible to it. One statement per operation, no
// transaction; a write answers the row as it stands after the write, from the statement itself,
// so a committed write is never reported as failed by a read that follows it. A goal that is
// not in the scope is the storage layer's row_not_found.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "domains/goals/goal_record.hpp"

namespace mirevast::goals {

// Newest period first (text order of period_start).
std::expected<std::vector<BusinessGoalRecord>, db::DbError> load_business_goals(
    sqlite3* db, std::string_view scope);

std::expected<BusinessGoalRecord, db::DbError> get_business_goal(sqlite3* db, std::int64_t id,
                                                                 std::string_view scope);

// No progress yet: current value 0, no recording time.
std::expected<BusinessGoalRecord, db::DbError> insert_business_goal(sqlite3* db,
                                                                    std::string_view scope,
                                                                    const GoalDefinition& goal);

// Replaces the definition; the progress and its time stay as they are.
std::expected<BusinessGoalRecord, db::DbError> update_business_goal_definition(
    sqlite3* db, std::int64_t id, std::string_view scope, const GoalDefinition& goal);

// The value replaces the progress, recorded at the database's clock.
std::expected<BusinessGoalRecord, db::DbError> set_business_goal_progress(sqlite3* db,
                                                                          std::int64_t id,
                                                                          std::string_view scope,
                                                                          std::int64_t value_cents);

// The goal and, by the schema's cascade, its mentor tasks.
std::expected<void, db::DbError> delete_business_goal_row(sqlite3* db, std::int64_t id,
                                                          std::string_view scope);

}  // namespace mirevast::goals
