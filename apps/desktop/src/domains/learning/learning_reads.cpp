/*
 * Runs one ordered query per read and turns the rows into structs. A statement that cannot be
 * prepared returns its error at once, and an account or candidate without rows is an ordinary
 * empty query result.
 */
#include "domains/learning/learning_reads.hpp"

#include <string>

#include "base/try.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"

namespace mirevast::learning {

std::expected<std::vector<LearningCandidate>, db::DbError> list_learning_candidates(
    sqlite3* db, std::string_view scope) {
  // The ELSE rank gives rejected, superseded and expired learnings the same place, so these mix by
  // last evidence instead of forming groups.
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db, "SELECT " + std::string(kCandidateColumns) +
                                              " FROM learning_candidates WHERE account_scope = ? "
                                              "ORDER BY CASE status WHEN 'confirmed' THEN 0 WHEN "
                                              "'active' THEN 1 WHEN 'candidate' THEN 2 ELSE 3 END, "
                                              "last_seen_at DESC, id DESC"));
  stmt.bind_text(1, scope);
  return collect_learning_items(stmt);
}

std::expected<std::vector<LearningEvidence>, db::DbError> list_learning_evidence(
    sqlite3* db, std::int64_t candidate_id) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "SELECT id, source_class, observed, observed_at FROM "
                              "learning_evidence WHERE candidate_id = ? ORDER BY observed_at "
                              "DESC, id DESC"));
  stmt.bind_int64(1, candidate_id);
  return db::read_rows(stmt, [](const db::Statement& row) {
    // Columns are read by position from 0, while parameters are bound from 1; a change to the
    // SELECT list must be matched here.
    return LearningEvidence{row.column_int64(0), row.column_text(1), row.column_text(2),
                            row.column_text(3)};
  });
}

}  // namespace mirevast::learning
