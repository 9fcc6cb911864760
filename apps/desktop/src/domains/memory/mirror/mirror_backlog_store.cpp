/*
 * Reads and writes the table memory_mirror_backlog, where a memory has at most one row per stage:
 * 'outstanding' for owed work and 'planned' for a deletion attempt. columns_of spreads a
 * MirrorChange over the columns and row_change builds it again, so the two must change together.
 * write_outstanding and write_plan raise seq when they replace a row, and the replay functions act
 * only on the seq they were given. Nothing here opens a transaction; callers that read and then
 * write must hold one.
 */
#include "domains/memory/mirror/mirror_backlog_store.hpp"

#include "base/try.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"

namespace mirevast::memory {

namespace {

// The order is a contract: row_change and read_entry fetch by position, from 0 for id to 12 for
// queued_at, so a column put in between shifts them all. The blank at the end lets a WHERE clause
// be appended.
constexpr std::string_view kEntryColumns =
    "SELECT id, seq, account_scope, cloud_id, operation, kind, content, source, "
    "supersedes_cloud_id, validation_status, attempts, last_error, queued_at "
    "FROM memory_mirror_backlog ";

// The change a row holds; none for an unknown operation or a column its operation needs that
// is NULL.
std::optional<MirrorChange> row_change(const db::Statement& row) {
  const std::string operation = row.column_text(4);
  if (operation == "upsert") {
    auto kind = row.column_optional_text(5);
    auto content = row.column_optional_text(6);
    if (!kind || !content) {
      return std::nullopt;
    }
    // A NULL source becomes empty text and a NULL status "confirmed", so neither makes the row
    // unreadable. The status is at position 9 and the reference at 8, the reverse of their order
    // in Upsert.
    return MirrorChange{MirrorChange::Upsert{
        std::move(*kind), std::move(*content), row.column_optional_text(7).value_or(""),
        row.column_optional_text(9).value_or("confirmed"), row.column_optional_text(8)}};
  }
  if (operation == "status") {
    auto status = row.column_optional_text(9);
    if (!status) {
      return std::nullopt;
    }
    return MirrorChange{MirrorChange::Status{std::move(*status)}};
  }
  if (operation == "forget") {
    return MirrorChange{MirrorChange::Forget{}};
  }
  return std::nullopt;
}

std::optional<BacklogEntry> read_entry(const db::Statement& row) {
  // A row that holds no usable change becomes an empty optional rather than an error, so it does
  // not stop list_replayable from reading the others.
  auto change = row_change(row);
  if (!change) {
    return std::nullopt;
  }
  // Positions 4 to 9 were used up by row_change, hence the jump from 3 to 10.
  return BacklogEntry{row.column_int64(0),          row.column_int64(1), row.column_text(2),
                      row.column_text(3),           std::move(*change),  row.column_int64(10),
                      row.column_optional_text(11), row.column_text(12)};
}

// The columns a change fills, the others NULL: operation, kind, content, source, supersedes,
// status.
struct ChangeColumns {
  // The views point into the MirrorChange given to columns_of, which must live until the values
  // are bound and the statement has run.
  std::string_view operation;
  std::optional<std::string_view> kind, content, source, supersedes, status;
};

ChangeColumns columns_of(const MirrorChange& change) {
  if (const auto* upsert = std::get_if<MirrorChange::Upsert>(&change.change)) {
    std::optional<std::string_view> supersedes;
    if (upsert->supersedes_cloud_id) {
      supersedes = *upsert->supersedes_cloud_id;
    }
    return {"upsert",       upsert->kind, upsert->content,
            upsert->source, supersedes,   upsert->validation_status};
  }
  if (const auto* status = std::get_if<MirrorChange::Status>(&change.change)) {
    // Empty fields are written as NULL, so a status that replaces an upsert's row leaves none of
    // the old content behind.
    return {"status", {}, {}, {}, {}, status->validation_status};
  }
  // Forget is the remaining case; a new alternative in the variant needs its own branch above, or
  // it would be stored as a deletion.
  return {"forget", {}, {}, {}, {}, {}};
}

std::int64_t first_integer(const db::Statement& row) {
  return row.column_int64(0);
}

PlannedDeletion read_plan(const db::Statement& row) {
  // Read by position, so find_plan and list_plans must both select cloud_id first and operation_id
  // second.
  return {row.column_text(0), row.column_optional_text(1)};
}

std::expected<int, db::DbError> changed_rows(sqlite3* db, db::Statement& stmt) {
  // sqlite3_changes reports on the connection's latest INSERT, UPDATE or DELETE, so nothing may
  // run between this statement and the count.
  MIREVAST_TRY(stmt.run());
  return sqlite3_changes(db);
}

std::expected<std::optional<std::int64_t>, db::DbError> planned_row_id(
    sqlite3* db, std::string_view scope, std::string_view cloud_id,
    std::optional<std::string_view> operation_id) {
  // IS and not =, because an empty operation id is bound as NULL, and = with NULL matches nothing.
  // With IS it finds a plan whose operation_id is NULL, and does not match one that has an id.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "SELECT id FROM memory_mirror_backlog WHERE account_scope = ? AND "
                              "cloud_id = ? AND stage = 'planned' AND operation_id IS ?"));
  stmt.bind_text(1, scope).bind_text(2, cloud_id).bind_optional_text(3, operation_id);
  return db::read_optional_row(stmt, first_integer);
}

}  // namespace

std::expected<std::optional<BacklogEntry>, db::DbError> find_outstanding(
    sqlite3* db, std::string_view scope, std::string_view cloud_id) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db, std::string(kEntryColumns) +
                                      "WHERE account_scope = ? AND cloud_id = ? AND stage = "
                                      "'outstanding'"));
  stmt.bind_text(1, scope).bind_text(2, cloud_id);
  // Stepped by hand because read_entry already returns an optional. An empty result therefore
  // means no owed row, or one whose change cannot be read.
  MIREVAST_TRY(const bool found, stmt.step());
  if (!found) {
    return std::nullopt;
  }
  return read_entry(stmt);
}

std::expected<void, db::DbError> write_outstanding(sqlite3* db, std::string_view scope,
                                                   std::string_view cloud_id,
                                                   const MirrorChange& change,
                                                   std::string_view last_error) {
  // A new row starts at one attempt, for the failure that led here. On conflict the change columns
  // are all overwritten, NULLs included, so anything worth keeping must be folded in beforehand. A
  // row with seq 3 and 4 attempts becomes seq 4 with 1 attempt: a replay still holding seq 3
  // leaves it alone, and a parked row is listed again if the limit allows one attempt. The new
  // queued_at puts it behind older work.
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db,
                   "INSERT INTO memory_mirror_backlog (account_scope, cloud_id, operation, kind, "
                   "content, source, supersedes_cloud_id, validation_status, attempts, "
                   "last_error, failed_at, stage) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, "
                   "strftime('%Y-%m-%d %H:%M:%f', 'now'), 'outstanding') "
                   "ON CONFLICT(account_scope, cloud_id, stage) DO UPDATE SET "
                   "operation = excluded.operation, kind = excluded.kind, "
                   "content = excluded.content, source = excluded.source, "
                   "supersedes_cloud_id = excluded.supersedes_cloud_id, "
                   "validation_status = excluded.validation_status, attempts = 1, "
                   "last_error = excluded.last_error, failed_at = excluded.failed_at, "
                   "queued_at = datetime('now'), seq = memory_mirror_backlog.seq + 1"));
  const ChangeColumns columns = columns_of(change);
  stmt.bind_text(1, scope)
      .bind_text(2, cloud_id)
      .bind_text(3, columns.operation)
      .bind_optional_text(4, columns.kind)
      .bind_optional_text(5, columns.content)
      .bind_optional_text(6, columns.source)
      .bind_optional_text(7, columns.supersedes)
      .bind_optional_text(8, columns.status)
      .bind_text(9, last_error);
  return stmt.run();
}

std::expected<void, db::DbError> delete_outstanding(sqlite3* db, std::string_view scope,
                                                    std::string_view cloud_id) {
  // Deletes whatever is owed now without looking at seq, so a caller that acted on the row must
  // still hold the transaction it read it in. A plan for the same memory stays.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "DELETE FROM memory_mirror_backlog WHERE account_scope = ? AND "
                              "cloud_id = ? AND stage = 'outstanding'"));
  stmt.bind_text(1, scope).bind_text(2, cloud_id);
  return stmt.run();
}

std::expected<std::vector<BacklogEntry>, db::DbError> list_replayable(sqlite3* db) {
  // A row is parked once its attempts reach kParkedAfterAttempts; it stays in the table but is no
  // longer listed. queued_at has whole seconds only, so id settles the order of rows queued within
  // the same one.
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db, std::string(kEntryColumns) +
                                              "WHERE stage = 'outstanding' AND attempts < ? "
                                              "ORDER BY queued_at, id"));
  stmt.bind_int64(1, kParkedAfterAttempts);
  MIREVAST_TRY(auto rows, db::read_rows(stmt, read_entry));
  std::vector<BacklogEntry> entries;
  for (auto& row : rows) {
    // Rows that read_entry could not turn into a change are skipped here and remain in the table.
    if (row) {
      entries.push_back(std::move(*row));
    }
  }
  return entries;
}

std::expected<std::optional<std::int64_t>, db::DbError> outstanding_seq(sqlite3* db,
                                                                        std::int64_t id) {
  // Empty when the row is gone or is not owed work; replay_entry compares the result with the seq
  // it listed.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "SELECT seq FROM memory_mirror_backlog WHERE "
                                                 "id = ? AND stage = 'outstanding'"));
  stmt.bind_int64(1, id);
  return db::read_optional_row(stmt, first_integer);
}

std::expected<void, db::DbError> delete_replayed(sqlite3* db, std::int64_t id, std::int64_t seq) {
  // The id alone is not enough, since a row replaced by write_outstanding keeps its id and only
  // its seq moves on. Matching no row is no error.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db, "DELETE FROM memory_mirror_backlog WHERE id = ? AND seq = ?"));
  stmt.bind_int64(1, id).bind_int64(2, seq);
  return stmt.run();
}

std::expected<void, db::DbError> record_failed_attempt(sqlite3* db, std::int64_t id,
                                                       std::int64_t seq, std::string_view error) {
  // seq stays the same because the work itself has not changed. The count is what parks a row in
  // the end: with a limit of N, a row at N - 1 is still listed, and one more failure brings it to
  // N, where attempts < N no longer holds.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "UPDATE memory_mirror_backlog SET attempts = attempts + 1, "
                              "last_error = ?, failed_at = strftime('%Y-%m-%d %H:%M:%f', 'now') "
                              "WHERE id = ? AND seq = ?"));
  stmt.bind_text(1, error).bind_int64(2, id).bind_int64(3, seq);
  return stmt.run();
}

std::expected<void, db::DbError> write_plan(sqlite3* db, std::string_view scope,
                                            std::string_view cloud_id,
                                            std::string_view operation_id) {
  // A memory has one plan at a time: a new attempt takes over the row with its own operation id,
  // after which a receipt for the earlier id finds nothing. The operation is 'forget' from the
  // start, so settling the plan later needs to change only its stage. Owed work sits in a row of
  // its own and is not touched.
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db,
                   "INSERT INTO memory_mirror_backlog (account_scope, cloud_id, operation, "
                   "attempts, stage, operation_id) VALUES (?, ?, 'forget', 1, 'planned', ?) "
                   "ON CONFLICT(account_scope, cloud_id, stage) DO UPDATE SET "
                   "operation_id = excluded.operation_id, attempts = 1, last_error = NULL, "
                   "failed_at = NULL, queued_at = datetime('now'), "
                   "seq = memory_mirror_backlog.seq + 1"));
  stmt.bind_text(1, scope).bind_text(2, cloud_id).bind_text(3, operation_id);
  return stmt.run();
}

std::expected<std::optional<PlannedDeletion>, db::DbError> find_plan(sqlite3* db,
                                                                     std::string_view scope,
                                                                     std::string_view cloud_id) {
  // The stage test keeps owed work for the same memory out, and with one row per stage at most one
  // plan can match.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "SELECT cloud_id, operation_id FROM memory_mirror_backlog WHERE "
                              "account_scope = ? AND cloud_id = ? AND stage = 'planned'"));
  stmt.bind_text(1, scope).bind_text(2, cloud_id);
  return db::read_optional_row(stmt, read_plan);
}

std::expected<std::vector<PlannedDeletion>, db::DbError> list_plans(sqlite3* db,
                                                                    std::string_view scope) {
  // Oldest attempt first; a plan that write_plan renewed counts from its renewal, since that sets
  // queued_at again.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "SELECT cloud_id, operation_id FROM memory_mirror_backlog WHERE "
                              "account_scope = ? AND stage = 'planned' ORDER BY queued_at"));
  stmt.bind_text(1, scope);
  return db::read_rows(stmt, read_plan);
}

std::expected<int, db::DbError> settle_plan_as_owed(sqlite3* db, std::string_view scope,
                                                    std::string_view cloud_id,
                                                    std::optional<std::string_view> operation_id) {
  // The lookup comes before any write, so a receipt with another operation id returns 0 and leaves
  // both the plan and the owed work as they are.
  MIREVAST_TRY(const auto id, planned_row_id(db, scope, cloud_id, operation_id));
  if (!id) {
    return 0;
  }
  // This must precede the UPDATE: scope, cloud id and stage are unique together, so a second
  // 'outstanding' row would be refused. The older work can go, as the deletion that takes its
  // place removes the local copy anyway.
  MIREVAST_TRY(delete_outstanding(db, scope, cloud_id));
  // The row keeps its id, seq and 'forget' operation; with the new stage it is owed work like any
  // other, which the replay carries out by deleting the copy.
  MIREVAST_TRY(auto owed, db::Statement::prepare(
                              db,
                              "UPDATE memory_mirror_backlog SET stage = 'outstanding' WHERE "
                              "id = ?"));
  owed.bind_int64(1, *id);
  return changed_rows(db, owed);
}

std::expected<int, db::DbError> delete_plan(sqlite3* db, std::string_view scope,
                                            std::string_view cloud_id,
                                            std::optional<std::string_view> operation_id) {
  // Match and removal are one statement, so the plan cannot be replaced between the two. The
  // result is 0 when no plan has this operation id, and IS lets an empty id match a NULL one, as
  // in planned_row_id.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "DELETE FROM memory_mirror_backlog WHERE account_scope = ? AND "
                              "cloud_id = ? AND stage = 'planned' AND operation_id IS ?"));
  stmt.bind_text(1, scope).bind_text(2, cloud_id).bind_optional_text(3, operation_id);
  return changed_rows(db, stmt);
}

}  // namespace mirevast::memory
