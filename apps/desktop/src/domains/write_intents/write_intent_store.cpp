/*
 * Keeps write intents as SQLite rows and moves them from pending to settled or refused. A separate
 * blocking flag says whether a pending row holds its record, that is its scope, kind and target,
 * against other attempts. The updates match pending rows only, so the first caller to resolve an
 * intent wins and a later one changes nothing. No function here opens a transaction: another
 * caller can act between a read and a write, and the code after a failed insert or an update
 * without effect works out what happened by reading again.
 */
#include "domains/write_intents/write_intent_store.hpp"

#include <sqlite3.h>

#include "base/try.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"

namespace mirevast::write_intents {

namespace {

// read_intent picks these columns by position, so the two have to change together. The space at
// the end separates the table name from the condition that is appended.
constexpr std::string_view kColumns =
    "SELECT id, scope, kind, target, arguments, status, blocking, result_id, created_at, "
    "resolved_at, origin FROM write_intents ";
// Within one second the row id keeps the order of the inserts.
constexpr std::string_view kOldestFirst = " ORDER BY created_at ASC, rowid ASC";
// Each pass can lose the race only to a caller that claimed and resolved the record in between.
constexpr int kOpenPasses = 8;
// These values are stored in the rows, so changing one would leave existing rows with an origin
// the code no longer compares equal.
constexpr std::string_view kOwnerOrigin = "owner";
constexpr std::string_view kAgentOrigin = "agent";
constexpr std::string_view kClaimExhausted =
    "write intent could not be claimed: the record was repeatedly claimed and resolved by "
    "another caller";

// The values fill WriteIntent in the order of its fields. Columns 7 and 9, the result id and the
// time of resolution, are read as optional because a pending row has neither.
WriteIntent read_intent(const db::Statement& stmt) {
  return WriteIntent{
      stmt.column_text(0),          stmt.column_text(1),          stmt.column_text(2),
      stmt.column_text(3),          stmt.column_text(4),          stmt.column_text(5),
      stmt.column_int64(6),         stmt.column_optional_text(7), stmt.column_text(8),
      stmt.column_optional_text(9), stmt.column_text(10)};
}

// The condition becomes part of the SQL text, so it must be built from fixed strings; values go in
// through the placeholders, which the caller binds before the first step.
std::expected<db::Statement, db::DbError> select_intents(sqlite3* db, std::string_view where) {
  return db::Statement::prepare(db, std::string(kColumns) + std::string(where));
}

// Further rows are ignored, so a query that can match several needs its own order.
std::expected<std::optional<WriteIntent>, db::DbError> first_row(db::Statement& stmt) {
  MIREVAST_TRY(const bool row, stmt.step());
  if (!row) {
    return std::nullopt;
  }
  return read_intent(stmt);
}

std::expected<bool, db::DbError> changed_one_row(sqlite3* db, db::Statement& stmt) {
  MIREVAST_TRY(stmt.run());
  // SQLite reports the count of the connection's latest finished insert, update or delete, so
  // nothing else may run on this connection between the statement and this call.
  return sqlite3_changes(db) > 0;
}

// The owner's attempt holds its record; the agent's stands beside it and holds nothing.
std::expected<void, db::DbError> insert_write_intent(sqlite3* db, std::string_view id,
                                                     std::string_view scope, std::string_view kind,
                                                     std::string_view target,
                                                     std::string_view arguments,
                                                     std::string_view origin = kOwnerOrigin) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "INSERT INTO write_intents (id, scope, kind, target, arguments, "
                              "blocking, origin) VALUES (?, ?, ?, ?, ?, ?, ?)"));
  stmt.bind_text(1, id).bind_text(2, scope).bind_text(3, kind).bind_text(4, target).bind_text(
      5, arguments);
  // Only an owner's row gets blocking = 1, and find_blocking_intent looks for just that, so an
  // agent's attempt never stops or resumes an owner's.
  stmt.bind_int64(6, origin == kOwnerOrigin ? 1 : 0).bind_text(7, origin);
  return stmt.run();
}

// The attempt that found its record held: closed at once, so that its id never books.
std::expected<void, db::DbError> record_blocked_attempt(sqlite3* db, std::string_view id,
                                                        std::string_view scope,
                                                        std::string_view kind,
                                                        std::string_view target,
                                                        std::string_view arguments) {
  // The row is stored as refused and not blocking, so it does not compete for the record. If the
  // id is already stored, OR IGNORE leaves that row as it is and the call still succeeds.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "INSERT OR IGNORE INTO write_intents (id, scope, kind, target, "
                              "arguments, status, blocking, resolved_at) "
                              "VALUES (?, ?, ?, ?, ?, 'refused', 0, datetime('now'))"));
  stmt.bind_text(1, id).bind_text(2, scope).bind_text(3, kind).bind_text(4, target).bind_text(
      5, arguments);
  return stmt.run();
}

// An id that is already stored: the same attempt opened again, or another one.
OpenOutcome reopened(WriteIntent taken, std::string_view scope, std::string_view kind,
                     std::string_view target, std::string_view arguments) {
  // All four fields must match for the id to count as the same attempt. A match that is settled is
  // done and one that is pending is resumed; a match that was refused falls through to taken, as
  // does any difference, and the caller has to compare the fields to tell the two apart.
  const bool same = taken.scope == scope && taken.kind == kind && taken.target == target &&
                    taken.arguments == arguments;
  if (same && taken.status == "settled") {
    return OpenOutcome{OpenResult::done, std::move(taken)};
  }
  if (same && taken.status == "pending") {
    return OpenOutcome{OpenResult::resumed, std::move(taken)};
  }
  return OpenOutcome{OpenResult::taken, std::move(taken)};
}

}  // namespace

Json write_intent_json(const WriteIntent& intent) {
  Json out = Json::object();
  out["id"] = intent.id;
  out["scope"] = intent.scope;
  out["kind"] = intent.kind;
  out["target"] = intent.target;
  out["arguments"] = intent.arguments;
  out["status"] = intent.status;
  out["blocking"] = intent.blocking;
  out["resultId"] = or_null(intent.result_id);
  out["createdAt"] = intent.created_at;
  out["resolvedAt"] = or_null(intent.resolved_at);
  // Left out for the owner's intents, so a reader has to take a missing origin as the owner's.
  if (intent.origin != kOwnerOrigin) {
    out["origin"] = intent.origin;
  }
  return out;
}

// A pending intent that was passed over has blocking = 0 and is not found here, which is what
// frees its record for a new attempt.
std::expected<std::optional<WriteIntent>, db::DbError> find_blocking_intent(
    sqlite3* db, std::string_view scope, std::string_view kind, std::string_view target) {
  MIREVAST_TRY(auto stmt,
               select_intents(db, std::string("WHERE scope = ? AND kind = ? AND target = ? AND "
                                              "status = 'pending' AND blocking = 1") +
                                      std::string(kOldestFirst) + " LIMIT 1"));
  stmt.bind_text(1, scope).bind_text(2, kind).bind_text(3, target);
  return first_row(stmt);
}

// Looks in all scopes, because an id may be in use by another account's intent. Callers that act
// for one account have to compare the scope themselves or use get_write_intent_in_scope.
std::expected<std::optional<WriteIntent>, db::DbError> get_write_intent(sqlite3* db,
                                                                        std::string_view id) {
  MIREVAST_TRY(auto stmt, select_intents(db, "WHERE id = ?"));
  stmt.bind_text(1, id);
  return first_row(stmt);
}

// An intent of another scope gives the same empty result as an id that does not exist.
std::expected<std::optional<WriteIntent>, db::DbError> get_write_intent_in_scope(
    sqlite3* db, std::string_view scope, std::string_view id) {
  MIREVAST_TRY(auto stmt, select_intents(db, "WHERE id = ? AND scope = ?"));
  stmt.bind_text(1, id).bind_text(2, scope);
  return first_row(stmt);
}

std::expected<OpenOutcome, db::DbError> open_write_intent(sqlite3* db, std::string_view scope,
                                                          std::string_view id,
                                                          std::string_view kind,
                                                          std::string_view target,
                                                          std::string_view arguments) {
  for (int pass = 1; pass <= kOpenPasses; ++pass) {
    MIREVAST_TRY(auto holding, find_blocking_intent(db, scope, kind, target));
    if (holding) {
      // The ids are not compared: an equal request under a new id is the same attempt.
      if (holding->arguments == arguments) {
        // The caller has to go on with the returned id. If "a1" holds the record and "b2" asks
        // with equal arguments, the outcome carries "a1" and no row is written for "b2".
        return OpenOutcome{OpenResult::resumed, std::move(*holding)};
      }
      // With the same id but other arguments, the holder is the row of this id itself and must
      // stay pending, so there is no second attempt to record.
      if (holding->id != id) {
        MIREVAST_TRY(record_blocked_attempt(db, id, scope, kind, target, arguments));
      }
      return OpenOutcome{OpenResult::blocked, std::move(*holding)};
    }
    // The check above does not reserve the record; a caller that claims it in between makes this
    // insert fail, and the code below sorts out why.
    auto inserted = insert_write_intent(db, id, scope, kind, target, arguments);
    if (inserted) {
      // Read back because the insert leaves the status and the creation time to the database.
      MIREVAST_TRY(auto row, get_write_intent(db, id));
      if (!row) {
        return std::unexpected(db::row_not_found_error());
      }
      return OpenOutcome{OpenResult::started, std::move(*row)};
    }
    // Only a uniqueness conflict can mean that another attempt got there first; any other failure
    // would just repeat on the next pass.
    if (!db::is_unique_violation(inserted.error())) {
      return std::unexpected(inserted.error());
    }
    // A row under this id explains the conflict and settles the outcome. No such row means that
    // the conflict was over the record, and the next pass should find its holder.
    MIREVAST_TRY(auto taken, get_write_intent(db, id));
    if (taken) {
      return reopened(std::move(*taken), scope, kind, target, arguments);
    }
    // Another caller claimed the record between the read and the insert: read it again.
  }
  // Reported as an engine error made here, with a text that sets it apart from SQLite's own
  // messages.
  return std::unexpected(
      db::DbError{db::DbErrorKind::engine, SQLITE_ERROR, std::string(kClaimExhausted)});
}

std::expected<OpenOutcome, db::DbError> open_agent_write_intent(sqlite3* db, std::string_view scope,
                                                                std::string_view id,
                                                                std::string_view kind,
                                                                std::string_view target,
                                                                std::string_view arguments) {
  // No holder is looked for first, so an agent's attempt starts even while the owner's holds the
  // record. That leaves the id as the thing to conflict on, and one read after the insert serves
  // both the new row and the one already there.
  auto inserted = insert_write_intent(db, id, scope, kind, target, arguments, kAgentOrigin);
  if (!inserted && !db::is_unique_violation(inserted.error())) {
    return std::unexpected(inserted.error());
  }
  MIREVAST_TRY(auto row, get_write_intent(db, id));
  if (!row) {
    return std::unexpected(db::row_not_found_error());
  }
  // The insert's result is still needed here: it alone tells a new row from one that was already
  // stored.
  if (inserted) {
    return OpenOutcome{OpenResult::started, std::move(*row)};
  }
  return reopened(std::move(*row), scope, kind, target, arguments);
}

// Takes in pending rows that no longer block, unlike find_blocking_intent, since their outcome is
// still unknown.
std::expected<std::vector<WriteIntent>, db::DbError> unresolved_for_record(
    sqlite3* db, std::string_view scope, std::string_view kind, std::string_view target) {
  MIREVAST_TRY(auto stmt, select_intents(db, std::string("WHERE scope = ? AND kind = ? AND "
                                                         "target = ? AND status = 'pending'") +
                                                 std::string(kOldestFirst)));
  stmt.bind_text(1, scope).bind_text(2, kind).bind_text(3, target);
  return db::read_rows(stmt, read_intent);
}

// Covers all kinds and targets of the scope, oldest first, so a reconcile run takes the intents in
// the order they were opened.
std::expected<std::vector<WriteIntent>, db::DbError> pending_write_intents(sqlite3* db,
                                                                           std::string_view scope) {
  MIREVAST_TRY(auto stmt, select_intents(db, std::string("WHERE scope = ? AND status = 'pending'") +
                                                 std::string(kOldestFirst)));
  stmt.bind_text(1, scope);
  return db::read_rows(stmt, read_intent);
}

std::expected<bool, db::DbError> any_pending_outside(sqlite3* db, std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "SELECT EXISTS (SELECT 1 FROM write_intents "
                                                 "WHERE status = 'pending' AND scope <> ?)"));
  stmt.bind_text(1, scope);
  MIREVAST_TRY(const bool row, stmt.step());
  // EXISTS yields one row holding 0 or 1, so the value decides and not the presence of a row.
  return row && stmt.column_int64(0) != 0;
}

std::expected<SettleOutcome, db::DbError> settle_write_intent_row(sqlite3* db,
                                                                  std::string_view scope,
                                                                  std::string_view id,
                                                                  std::string_view result_id) {
  // The blocking flag is not part of the condition, so an intent that was passed over can still be
  // settled when its write turns up.
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "UPDATE write_intents SET status = 'settled', result_id = ?, "
                                      "resolved_at = datetime('now') "
                                      "WHERE id = ? AND scope = ? AND status = 'pending'"));
  stmt.bind_text(1, result_id).bind_text(2, id).bind_text(3, scope);
  MIREVAST_TRY(const bool changed, changed_one_row(db, stmt));
  if (changed) {
    return SettleOutcome::settled;
  }
  // Nothing changed, so the stored row tells why. If two callers settle the same intent with "42",
  // the first gets settled and the second already_settled; had the second brought "43", it would
  // get not_settled and the stored "42" would stay.
  MIREVAST_TRY(const auto stored, get_write_intent(db, id));
  return is_settled_with_result(stored, scope, result_id) ? SettleOutcome::already_settled
                                                          : SettleOutcome::not_settled;
}

std::expected<bool, db::DbError> refuse_write_intent_row(sqlite3* db, std::string_view scope,
                                                         std::string_view id) {
  // False means that no pending intent with this id is in the scope; whether it is missing or
  // already resolved takes another read.
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "UPDATE write_intents SET status = 'refused', "
                                      "resolved_at = datetime('now') "
                                      "WHERE id = ? AND scope = ? AND status = 'pending'"));
  stmt.bind_text(1, id).bind_text(2, scope);
  return changed_one_row(db, stmt);
}

std::expected<bool, db::DbError> supersede_write_intent_row(sqlite3* db, std::string_view scope,
                                                            std::string_view id) {
  // Only the hold on the record is given up. The status stays pending and no time of resolution is
  // set, so the intent is still listed, reconciled and open to being settled or refused. A second
  // call finds blocking = 0 and returns false.
  MIREVAST_TRY(
      auto stmt,
      db::Statement::prepare(db,
                             "UPDATE write_intents SET blocking = 0 "
                             "WHERE id = ? AND scope = ? AND status = 'pending' AND blocking = 1"));
  stmt.bind_text(1, id).bind_text(2, scope);
  return changed_one_row(db, stmt);
}

bool is_settled_with_result(const std::optional<WriteIntent>& intent, std::string_view scope,
                            std::string_view result_id) {
  // The two tests for presence have to come before the values are read, and && keeps that order. A
  // missing intent or one without a result id gives false.
  return intent && intent->scope == scope && intent->status == "settled" && intent->result_id &&
         *intent->result_id == result_id;
}

}  // namespace mirevast::write_intents
