/*
 * Keeps local rows in step with cloud memories, addressed by scope and cloud id.
 * upsert_cloud_memory looks up the copy, then inserts it, updates it or leaves it alone, and
 * relink_cloud_supersedes turns cloud references into links between local rows.
 * apply_cloud_memory_change picks upsert, status change or deletion by what the MirrorChange
 * holds, while vanished_cloud_copies only reads. Several of these run more than one statement, so
 * a caller who needs all or nothing must bring the transaction.
 */
#include "domains/memory/mirror/memory_cloud_link.hpp"

#include <cstdint>

#include "base/json.hpp"
#include "base/try.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "domains/memory/memory_sensitivity.hpp"
#include "domains/memory/memory_versions.hpp"

namespace mirevast::memory {

namespace {

// The local copy of a cloud memory, as far as an upsert compares it.
struct StoredCopy {
  std::int64_t id = 0;
  std::string content;
  std::string validation_status;
  // The cloud's id of the predecessor, not the local supersedes_id link; empty when the column is
  // NULL.
  std::optional<std::string> supersedes_cloud_id;
};

std::expected<std::optional<StoredCopy>, db::DbError> find_copy(sqlite3* db, std::string_view scope,
                                                                std::string_view cloud_id) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "SELECT id, content, validation_status, cloud_supersedes_id FROM "
                              "memories WHERE account_scope = ? AND cloud_id = ?"));
  stmt.bind_text(1, scope).bind_text(2, cloud_id);
  MIREVAST_TRY(const bool found, stmt.step());
  if (!found) {
    return std::nullopt;
  }
  return StoredCopy{stmt.column_int64(0), stmt.column_text(1), stmt.column_text(2),
                    stmt.column_optional_text(3)};
}

// Byte for byte; a memory without a reference never differs in it.
bool holds_the_same(const StoredCopy& stored, const CloudMemoryCopy& memory) {
  // An absent incoming reference is no difference, which matches the coalesce in update_copy.
  // Otherwise such a memory would be rewritten on every pass without its reference ever changing.
  // Stored "c1" against none is the same; stored none against "c1" differs.
  return stored.content == memory.content && stored.validation_status == memory.validation_status &&
         (!memory.supersedes_cloud_id || stored.supersedes_cloud_id == *memory.supersedes_cloud_id);
}

std::expected<std::int64_t, db::DbError> insert_copy(sqlite3* db, std::string_view scope,
                                                     const CloudMemoryCopy& memory) {
  // supersedes_id is not set here: the predecessor may have no local row yet, so
  // relink_cloud_supersedes fills the link afterwards from cloud_supersedes_id.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "INSERT INTO memories (account_scope, cloud_id, type, content, "
                              "source, confidence, sensitivity, validation_status, "
                              "cloud_supersedes_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                              "RETURNING id"));
  stmt.bind_text(1, scope)
      .bind_text(2, memory.cloud_id)
      .bind_text(3, memory.kind)
      .bind_text(4, memory.content)
      .bind_text(5, memory.source)
      .bind_text(7, is_sensitive_memory_text(memory.content))
      .bind_text(8, memory.validation_status)
      .bind_optional_text(9, memory.supersedes_cloud_id);
  // Placeholder 6 is missing from the chain above and must be bound before returned_id, or the
  // confidence would be NULL.
  sqlite3_bind_double(stmt.handle(), 6, memory.confidence);
  return db::returned_id(stmt);
}

std::expected<void, db::DbError> update_copy(sqlite3* db, std::string_view scope,
                                             const StoredCopy& stored,
                                             const CloudMemoryCopy& memory) {
  // coalesce keeps the stored reference when placeholder 3 is NULL. The new updated_at matters
  // beyond display: it keeps the row out of vanished_cloud_copies for a cloud read that began
  // earlier.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "UPDATE memories SET content = ?, validation_status = ?, "
                              "cloud_supersedes_id = coalesce(?, cloud_supersedes_id), "
                              "sensitivity = ?, updated_at = datetime('now') WHERE id = ? AND "
                              "account_scope = ?"));
  stmt.bind_text(1, memory.content)
      .bind_text(2, memory.validation_status)
      .bind_optional_text(3, memory.supersedes_cloud_id)
      .bind_text(4, is_sensitive_memory_text(memory.content))
      .bind_int64(5, stored.id)
      .bind_text(6, scope);
  return stmt.run();
}

std::expected<void, db::DbError> set_copy_status(sqlite3* db, std::string_view scope,
                                                 std::string_view cloud_id,
                                                 std::string_view status) {
  // Numbered placeholders let the values be bound as scope, cloud id, status although the status
  // comes first in the SQL. When no copy matches, the UPDATE changes no row and still succeeds.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "UPDATE memories SET validation_status = ?3, updated_at = "
                              "datetime('now') WHERE account_scope = ?1 AND cloud_id = ?2"));
  stmt.bind_text(1, scope).bind_text(2, cloud_id).bind_text(3, status);
  return stmt.run();
}

// Only this copy: its predecessors are copies of cloud memories of their own. A copy that a
// newer one replaces lets go of it first, or the foreign key would refuse the deletion on every
// try; the successor keeps the cloud's own reference.
std::expected<void, db::DbError> forget_copy(sqlite3* db, std::string_view scope,
                                             std::string_view cloud_id) {
  // ?1 stands twice so that both the row losing its link and the forgotten one belong to the
  // scope. cloud_supersedes_id is left alone, so relink_cloud_supersedes can set the link again
  // should the copy come back.
  MIREVAST_TRY(auto unlink, db::Statement::prepare(
                                db,
                                "UPDATE memories SET supersedes_id = NULL WHERE account_scope = ?1 "
                                "AND supersedes_id IN (SELECT id FROM memories WHERE "
                                "account_scope = ?1 AND cloud_id = ?2)"));
  unlink.bind_text(1, scope).bind_text(2, cloud_id);
  MIREVAST_TRY(unlink.run());
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db, "DELETE FROM memories WHERE account_scope = ? AND cloud_id = ?"));
  stmt.bind_text(1, scope).bind_text(2, cloud_id);
  return stmt.run();
}

}  // namespace

std::expected<CloudUpsertOutcome, db::DbError> upsert_cloud_memory(sqlite3* db,
                                                                   std::string_view scope,
                                                                   const CloudMemoryCopy& memory) {
  MIREVAST_TRY(const auto stored, find_copy(db, scope, memory.cloud_id));
  if (!stored) {
    MIREVAST_TRY(const std::int64_t id, insert_copy(db, scope, memory));
    MIREVAST_TRY(insert_memory_version(db, id, memory.content, "created"));
    // The new row may be the predecessor that earlier arrivals wait for, so the whole scope is
    // linked, not just this row. If "c2" naming "c1" came first, it stayed unlinked; adding "c1"
    // links it here.
    MIREVAST_TRY(relink_cloud_supersedes(db, scope));
    return CloudUpsertOutcome::added;
  }
  // Returning before the UPDATE leaves updated_at as it was and adds no version, so a repeated
  // import leaves no trace.
  if (holds_the_same(*stored, memory)) {
    return CloudUpsertOutcome::unchanged;
  }
  MIREVAST_TRY(update_copy(db, scope, *stored, memory));
  // stored still holds the text from before the UPDATE. A change of status or reference alone
  // reaches the row but adds no version.
  if (stored->content != memory.content) {
    MIREVAST_TRY(insert_memory_version(db, stored->id, memory.content, "corrected"));
  }
  // The update may have brought a reference the copy did not have, whose predecessor is already
  // here.
  MIREVAST_TRY(relink_cloud_supersedes(db, scope));
  return CloudUpsertOutcome::updated;
}

std::expected<void, db::DbError> relink_cloud_supersedes(sqlite3* db, std::string_view scope) {
  // The cloud id is unique within a scope, so at most one p matches a row m. Rows whose
  // predecessor is not here find no p and stay unlinked for a later call. The test on
  // supersedes_id makes repeated runs change nothing.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "UPDATE memories AS m SET supersedes_id = p.id FROM memories AS p "
                              "WHERE m.account_scope = ?1 AND m.cloud_supersedes_id IS NOT NULL "
                              "AND m.supersedes_id IS NULL AND p.account_scope = ?1 "
                              "AND p.cloud_id = m.cloud_supersedes_id"));
  stmt.bind_text(1, scope);
  return stmt.run();
}

std::expected<void, db::DbError> apply_cloud_memory_change(sqlite3* db, std::string_view scope,
                                                           std::string_view cloud_id,
                                                           const MirrorChange& change) {
  if (const auto* upsert = std::get_if<MirrorChange::Upsert>(&change.change)) {
    // A MirrorChange carries no confidence, so 1.0 stands in; it counts only when the copy is
    // inserted, since update_copy does not write that column. The views borrow from cloud_id and
    // change, which outlive the call.
    MIREVAST_TRY(
        upsert_cloud_memory(db, scope,
                            {cloud_id, upsert->kind, upsert->content, upsert->source,
                             upsert->validation_status, upsert->supersedes_cloud_id, 1.0}));
    return {};
  }
  if (const auto* status = std::get_if<MirrorChange::Status>(&change.change)) {
    return set_copy_status(db, scope, cloud_id, status->validation_status);
  }
  // What remains is Forget. A new alternative in the variant needs its own branch above, or it
  // would end here and delete the copy.
  return forget_copy(db, scope, cloud_id);
}

std::expected<std::vector<std::string>, db::DbError> vanished_cloud_copies(
    sqlite3* db, std::string_view scope, const std::vector<std::string>& listed,
    std::string_view read_started) {
  // The ids travel as one JSON array in a single bound text, so their number does not run into
  // SQLite's limit on placeholders. An empty list gives "[]", and NOT IN then holds for all copies
  // with a cloud id.
  Json ids = Json::array();
  for (const std::string& id : listed) {
    ids.push_back(id);
  }
  // With "a" and "b" listed and copies "a" and "c" stored, only "c" can be returned, and only if
  // it also passes the time and backlog tests. The test for NULL keeps memories without a cloud id
  // out.
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db,
                   "SELECT cloud_id FROM memories WHERE account_scope = ?1 AND cloud_id IS NOT "
                   "NULL AND cloud_id NOT IN (SELECT value FROM json_each(?2)) AND updated_at < ?3 "
                   "AND NOT EXISTS (SELECT 1 FROM memory_mirror_backlog b WHERE "
                   "b.account_scope = ?1 AND b.cloud_id = memories.cloud_id) ORDER BY id"));
  // The replace handler makes dump substitute invalid UTF-8 instead of throwing. read_started is
  // compared as text, so it needs the layout that datetime('now') gives updated_at; with the
  // strict comparison, a copy written in the very second the read began is left out.
  stmt.bind_text(1, scope)
      .bind_text(2, ids.dump(-1, ' ', false, Json::error_handler_t::replace))
      .bind_text(3, read_started);
  return db::read_rows(stmt, [](const db::Statement& row) { return row.column_text(0); });
}

}  // namespace mirevast::memory
