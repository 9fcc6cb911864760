#pragma once
// The durable record of every money write the user starts (a write intent), so that a retried,
// reloaded or interrupted attempt keeps its identity and is never booked twice. A pending intent
// is a question for the user, not a queue: nothing here replays a write.
//
// The database arbitrates concurrent callers: the unique index `write_intents_open` lets one
// blocking pending intent per (scope, kind, target) exist, and every update requires the row
// to be pending in the caller's scope. Rows are never deleted.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "db/db_error.hpp"

namespace mirevast::write_intents {

struct WriteIntent {
  std::string id;
  std::string scope;
  std::string kind;
  std::string target;
  std::string arguments;  // canonical JSON
  std::string status;     // "pending", "settled" or "refused"
  std::int64_t blocking = 1;
  std::optional<std::string> result_id;
  std::string created_at;
  std::optional<std::string> resolved_at;
  std::string origin = "owner";  // "owner" or "agent"
};

// {"id", "scope", "kind", "target", "arguments" (the stored text), "status", "blocking",
//  "resultId", "createdAt", "resolvedAt"}, and "origin": "agent" for an agent's attempt.
Json write_intent_json(const WriteIntent& intent);

// done: the id's own attempt already wrote (its intent is settled, with the result); taken:
// the id names another attempt (other arguments or record, another account, or refused).
enum class OpenResult { started, resumed, blocked, done, taken };
struct OpenOutcome {
  OpenResult result;
  WriteIntent intent;  // the new row, or the stored one that holds the record
};

enum class SettleOutcome { settled, already_settled, not_settled };

// The oldest pending intent that holds the record.
std::expected<std::optional<WriteIntent>, db::DbError> find_blocking_intent(
    sqlite3* db, std::string_view scope, std::string_view kind, std::string_view target);

// By id alone, whatever the scope.
std::expected<std::optional<WriteIntent>, db::DbError> get_write_intent(sqlite3* db,
                                                                        std::string_view id);

// By id within one scope: another account's intent reads as missing.
std::expected<std::optional<WriteIntent>, db::DbError> get_write_intent_in_scope(
    sqlite3* db, std::string_view scope, std::string_view id);

// Resumes or blocks on the record's holding intent, or inserts a new one. A blocked attempt is
// kept under its id as refused, so that a write named by it is refused too. An id that exists
// already is never reused: the same attempt again is resumed or done, any other taken.
std::expected<OpenOutcome, db::DbError> open_write_intent(sqlite3* db, std::string_view scope,
                                                          std::string_view id,
                                                          std::string_view kind,
                                                          std::string_view target,
                                                          std::string_view arguments);

// An agent's attempt on the record, opened without holding the record: it shows among the
// record's unresolved attempts but blocks neither the owner nor another call. started, or for
// an id that exists already resumed, done or taken as above.
std::expected<OpenOutcome, db::DbError> open_agent_write_intent(sqlite3* db, std::string_view scope,
                                                                std::string_view id,
                                                                std::string_view kind,
                                                                std::string_view target,
                                                                std::string_view arguments);

// Every pending intent of the record, superseded ones included, oldest first.
std::expected<std::vector<WriteIntent>, db::DbError> unresolved_for_record(sqlite3* db,
                                                                           std::string_view scope,
                                                                           std::string_view kind,
                                                                           std::string_view target);

// Every pending intent of the scope, oldest first.
std::expected<std::vector<WriteIntent>, db::DbError> pending_write_intents(sqlite3* db,
                                                                           std::string_view scope);

// Whether any intent of another scope than `scope` is pending: the cheap question asked before
// anyone signs in to ask the backend.
std::expected<bool, db::DbError> any_pending_outside(sqlite3* db, std::string_view scope);

// Pending (blocking or not) → settled with the result. Runs on whatever the connection has
// open, so a write and the settling of its intent can commit together.
std::expected<SettleOutcome, db::DbError> settle_write_intent_row(sqlite3* db,
                                                                  std::string_view scope,
                                                                  std::string_view id,
                                                                  std::string_view result_id);

// Pending → refused; whether a row changed.
std::expected<bool, db::DbError> refuse_write_intent_row(sqlite3* db, std::string_view scope,
                                                         std::string_view id);

// Pending and blocking → pending and no longer blocking; whether a row changed.
std::expected<bool, db::DbError> supersede_write_intent_row(sqlite3* db, std::string_view scope,
                                                            std::string_view id);

bool is_settled_with_result(const std::optional<WriteIntent>& intent, std::string_view scope,
                            std::string_view result_id);

}  // namespace mirevast::write_intents
