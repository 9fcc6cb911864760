/*
 * Reads memories from SQLite, with the account scope bound as a parameter in every query except
 * highest_memory_id. Two readers turn rows into records: one by column name for whole rows, one by
 * position for the few columns a chat turn needs. What counts as live is written down twice, as
 * kLiveRows for whole-scope lists and as kLiveRow for row-by-row checks, and a change to one has
 * to be made in the other.
 */
#include "domains/memory/memory_store.hpp"

#include <string>

#include "base/try.hpp"
#include "db/named_columns.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"

namespace mirevast::memory {

namespace {

// Looks columns up by name, so queries may use "*" or "m.*" whatever the column order, but they
// have to supply every column named here.
MemoryRecord read_memory(const db::NamedColumns& row) {
  return MemoryRecord{row.int64("id"),
                      row.text("type"),
                      row.text("content"),
                      row.text("source"),
                      row.real("confidence"),
                      row.text("validation_status"),
                      row.text("sensitivity"),
                      row.optional_int64("supersedes_id"),
                      row.text("account_scope"),
                      row.optional_text("cloud_id"),
                      row.optional_text("cloud_supersedes_id"),
                      row.text("created_at"),
                      row.text("updated_at")};
}

// The conditions of a live memory, behind the selected columns.
constexpr std::string_view kLiveRows =
    " FROM memories WHERE account_scope = ?1 AND validation_status = 'confirmed' "
    "AND id NOT IN (SELECT supersedes_id FROM memories WHERE supersedes_id IS NOT NULL "
    "AND account_scope = ?1 AND validation_status != 'rejected') "
    "AND (cloud_id IS NULL OR cloud_id NOT IN (SELECT cloud_supersedes_id FROM memories "
    "WHERE cloud_supersedes_id IS NOT NULL AND account_scope = ?1 "
    "AND validation_status != 'rejected')) "
    "ORDER BY created_at DESC";

// The caller binds only ?1, which the conditions reuse. If memory 9 supersedes 5 and is pending,
// neither is live: 5 is hidden and 9 is not confirmed. Once 9 is rejected, 5 is live again. The IS
// NOT NULL filters in the subqueries are essential, since a single NULL in a NOT IN list keeps the
// condition from ever being true.
std::string live_query(std::string_view columns) {
  return "SELECT " + std::string(columns) + std::string(kLiveRows);
}

// The same conditions for one row `m`, asked row by row through the indexes on the two
// references, for reads that look at a few memories rather than all of them.
constexpr std::string_view kLiveRow =
    "m.account_scope = ?1 AND m.validation_status = 'confirmed' AND NOT EXISTS (SELECT 1 FROM "
    "memories s WHERE s.supersedes_id = m.id AND s.account_scope = ?1 AND s.validation_status "
    "!= 'rejected') AND (m.cloud_id IS NULL OR NOT EXISTS (SELECT 1 FROM memories c WHERE "
    "c.account_scope = ?1 AND c.cloud_supersedes_id = m.cloud_id AND c.validation_status != "
    "'rejected'))";

// The order of these columns is the contract with read_context_memory, which reads them by
// position 0 to 4.
constexpr std::string_view kContextColumns = "m.id, m.type, m.content, m.confidence, m.created_at";

// The ids as one JSON array bound as ?2, each looked up by its key; the cross join keeps the
// planner from walking a whole scope in order and testing every row against the list.
constexpr std::string_view kAmongIds =
    " FROM json_each(?2) AS wanted CROSS JOIN memories m ON m.id = wanted.value WHERE ";

// Stricter than the live conditions about successors: here even a rejected one keeps a memory from
// being a head. Only local references are looked at, not cloud ones.
constexpr std::string_view kUnconfirmedHead =
    "m.account_scope = ?1 AND m.validation_status IN ('pending', 'rejected') AND NOT EXISTS "
    "(SELECT 1 FROM memories s WHERE s.supersedes_id = m.id AND s.account_scope = ?1) "
    "ORDER BY m.created_at DESC, m.id DESC";

// The ids 3 and 7 become "[3,7]". No ids give "[]", which json_each turns into no rows, so callers
// need no special case for an empty list.
std::string id_array(std::span<const std::int64_t> ids) {
  std::string text = "[";
  for (const std::int64_t id : ids) {
    text += (text.size() > 1 ? "," : "") + std::to_string(id);
  }
  return text + "]";
}

// Fields outside kContextColumns keep their defaults, so an empty validation_status or scope in
// such a record says nothing about the stored row.
MemoryRecord read_context_memory(const db::Statement& row) {
  MemoryRecord memory;
  memory.id = row.column_int64(0);
  memory.type = row.column_text(1);
  memory.content = row.column_text(2);
  memory.confidence = sqlite3_column_double(row.handle(), 3);
  memory.created_at = row.column_text(4);
  return memory;
}

std::expected<std::vector<MemoryRecord>, db::DbError> read_scope_rows(sqlite3* db,
                                                                      const std::string& sql,
                                                                      std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, sql));
  stmt.bind_text(1, scope);
  return db::read_named_rows(stmt, read_memory);
}

}  // namespace

std::expected<MemoryRecord, db::DbError> get_memory(sqlite3* db, std::int64_t id,
                                                    std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::account_row_statement(
                   db, "SELECT * FROM memories WHERE id = ? AND account_scope = ?", id, scope));
  return db::read_one_named_row(stmt, read_memory);
}

std::expected<std::vector<MemoryRecord>, db::DbError> list_confirmed_memories(
    sqlite3* db, std::string_view scope) {
  return read_scope_rows(db, live_query("*"), scope);
}

std::expected<std::int64_t, db::DbError> highest_memory_id(sqlite3* db) {
  // max(id) is NULL for an empty table and coalesce makes it 0. An aggregate without GROUP BY
  // yields exactly one row, so it is enough to check the step for an error.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, "SELECT coalesce(max(id), 0) FROM memories"));
  MIREVAST_TRY(stmt.step());
  return stmt.column_int64(0);
}

std::expected<std::vector<MemoryRecord>, db::DbError> live_memories_among(
    sqlite3* db, std::string_view scope, std::span<const std::int64_t> ids) {
  // Unknown ids, ids of another scope and memories that are not live simply drop out of the join.
  // An id given twice comes back twice, because each array element is joined on its own.
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db, "SELECT " + std::string(kContextColumns) +
                                              std::string(kAmongIds) + std::string(kLiveRow) +
                                              " ORDER BY m.created_at DESC, m.id DESC"));
  stmt.bind_text(1, scope).bind_text(2, id_array(ids));
  return db::read_rows(stmt, read_context_memory);
}

std::expected<void, db::DbError> walk_live_memories_by_confidence(
    sqlite3* db, std::string_view scope, const std::function<bool(MemoryRecord)>& visit) {
  // The id as last sort key gives memories with equal confidence and creation time a fixed order.
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db, "SELECT " + std::string(kContextColumns) +
                                              " FROM memories m WHERE " + std::string(kLiveRow) +
                                              " ORDER BY m.confidence DESC, m.created_at DESC, "
                                              "m.id DESC"));
  stmt.bind_text(1, scope);
  for (;;) {
    MIREVAST_TRY(const bool row, stmt.step());
    // The visitor runs while the statement is still open and gets one record at a time, so
    // stopping early spares reading the remaining records. A missing row is tested first, so visit
    // is not called after the end; a failed step ends the walk with its error, after earlier
    // records were already visited.
    if (!row || !visit(read_context_memory(stmt))) {
      return {};
    }
  }
}

std::expected<std::vector<MemoryText>, db::DbError> list_live_memory_texts(sqlite3* db,
                                                                           std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, live_query("id, content")));
  stmt.bind_text(1, scope);
  return db::read_rows(stmt, [](const db::Statement& row) {
    // The id is turned into decimal text, as MemoryText carries it as a string.
    return MemoryText{std::to_string(row.column_int64(0)), row.column_text(1)};
  });
}

std::expected<std::vector<MemoryRecord>, db::DbError> unconfirmed_heads_among(
    sqlite3* db, std::string_view scope, std::span<const std::int64_t> ids) {
  // All columns are selected because these rows go through read_memory, unlike the context reads.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, "SELECT m.*" + std::string(kAmongIds) +
                                                         std::string(kUnconfirmedHead)));
  stmt.bind_text(1, scope).bind_text(2, id_array(ids));
  return db::read_named_rows(stmt, read_memory);
}

std::expected<std::vector<MemoryRecord>, db::DbError> list_memories(
    sqlite3* db, std::string_view scope, std::optional<std::string_view> type) {
  // The second placeholder exists only in the variant with a type, so it is bound under the same
  // condition below.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db, type ? "SELECT * FROM memories WHERE account_scope = ? AND "
                                         "type = ? ORDER BY created_at DESC"
                                       : "SELECT * FROM memories WHERE account_scope = ? ORDER "
                                         "BY created_at DESC"));
  stmt.bind_text(1, scope);
  if (type) {
    stmt.bind_text(2, *type);
  }
  return db::read_named_rows(stmt, read_memory);
}

}  // namespace mirevast::memory
