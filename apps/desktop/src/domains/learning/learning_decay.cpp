/*
 * Expires old unconfirmed guesses scope by scope: it lists the distinct account scopes, skips
 * those that name no account, runs one prepared update for each of the others and adds up the
 * changed rows.
 */
#include "domains/learning/learning_decay.hpp"

#include <string>

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"

namespace mirevast::learning {

std::expected<std::int64_t, db::DbError> expire_stale_learnings(sqlite3* db) {
  MIREVAST_TRY(auto scopes, db::Statement::prepare(
                                db, "SELECT DISTINCT account_scope FROM learning_candidates"));
  MIREVAST_TRY(const auto names,
               db::read_rows(scopes, [](const db::Statement& row) { return row.column_text(0); }));
  MIREVAST_TRY(auto expire, db::Statement::prepare(
                                db,
                                "UPDATE learning_candidates SET status = 'expired', updated_at = "
                                "datetime('now') WHERE account_scope = ? AND status IN "
                                "('candidate', 'active') AND source_class != 'owner_statement' "
                                "AND last_seen_at < datetime('now', ?)"));
  std::int64_t expired = 0;
  for (const std::string& name : names) {
    // Trimmed for the test only, so a scope of blanks counts as empty; the update binds the name
    // as stored, or its equality would miss the rows.
    const std::string_view scope = base::trim_white_space(name);
    if (scope.empty() || scope == "unattributed") {
      continue;
    }
    expire.reset();
    expire.bind_text(1, name).bind_text(2, "-90 days");
    MIREVAST_TRY(expire.run());
    // SQLite reports the rows of the latest update only, hence the sum inside the loop.
    expired += sqlite3_changes(db);
  }
  return expired;
}

}  // namespace mirevast::learning
