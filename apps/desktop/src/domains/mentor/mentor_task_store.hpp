#pragma once
// The mentor's tasks for goals (table mentor_tasks): a recommendation the user answered, kept
// with the rule that made it, the step exactly as it was shown and the observation ids it
// rested on, so that what the user agreed to never changes with a later wording and the reason
// can be told months later. At most one open task (proposed or accepted) per account, goal and
// rule, which the schema's partial unique index keeps; declined and done rows stay as history.
// Every statement names the account scope and the one local organisation; one statement per
// pooled connection, no transaction.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/json.hpp"
#include "db/db_error.hpp"
#include "db/typed_columns.hpp"

namespace mirevast::mentor {

struct MentorTask {
  std::int64_t id = 0;
  std::int64_t organization_id = 0;
  std::string scope;
  std::int64_t goal_id = 0;
  std::string rule_id;
  std::string step;
  std::string because;  // the stored JSON text
  std::string status;   // proposed, accepted, declined, done
  std::optional<std::string> outcome_note;
  std::string proposed_at;
  std::optional<std::string> decided_at;
  std::optional<std::string> completed_at;
};

struct MentorTaskError {
  enum class Kind { database, not_proposed, not_accepted, not_found };
  Kind kind;
  std::string detail;  // the storage error's text, or the row's status
};

// The text the user reads: the storage error's own, or the refusal naming the status.
std::string display_text(const MentorTaskError& error);

// What proposing did: a new row, the open one left as it was, or the earlier decline on the
// same evidence, which is not proposed again.
struct TaskProposal {
  enum class Kind { created, already_open, declined_before };
  Kind kind;
  MentorTask task;
};

// What the user answered to: the goal, the rule, the step as shown and its observation ids.
struct TaskRequest {
  std::int64_t goal_id = 0;
  std::string rule_id;
  std::string step;
  std::vector<std::string> because;
};

std::expected<MentorTask, db::DbError> read_task_row(const db::TypedColumns& row);
Json serialize_mentor_task(const MentorTask& task);

std::expected<std::optional<MentorTask>, db::DbError> find_open_task(sqlite3* db,
                                                                     std::string_view scope,
                                                                     std::int64_t goal_id,
                                                                     std::string_view rule_id);
// Row-not-found when the scope holds no task of that id.
std::expected<MentorTask, db::DbError> get_task(sqlite3* db, std::int64_t id,
                                                std::string_view scope);
// Newest proposal first.
std::expected<std::vector<MentorTask>, db::DbError> list_tasks_for_goal(sqlite3* db,
                                                                        std::string_view scope,
                                                                        std::int64_t goal_id);

// Never repeats a proposal the user declined on exactly the same observation ids.
std::expected<TaskProposal, db::DbError> propose_task(sqlite3* db, std::string_view scope,
                                                      const TaskRequest& request);
// The open task, or a new proposed one: the user asked for it, so earlier declines do not count.
std::expected<MentorTask, db::DbError> open_or_create_task(sqlite3* db, std::string_view scope,
                                                           const TaskRequest& request);

// Only a proposed task is decided.
std::expected<MentorTask, MentorTaskError> decide_task(sqlite3* db, std::int64_t id,
                                                       std::string_view scope, bool accept);
// Only an accepted task is completed; the note is the user's own words, trimmed, or none.
std::expected<MentorTask, MentorTaskError> complete_task(sqlite3* db, std::int64_t id,
                                                         std::string_view scope,
                                                         const std::optional<std::string>& note);

}  // namespace mirevast::mentor
