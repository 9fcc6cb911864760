/*
 * Reads and writes the connection row that an account scope holds for a platform, with a freshly
 * prepared statement for each step. Loading and saving go through db::account_statement, which
 * fills the first three placeholders, while the status, error and delete calls share run_for_row,
 * which binds the same three values at a position the caller names. Saving ends by loading the row
 * again, so its answer has passed through the same reader as a plain load. A failed prepare or run
 * is handed back as the error.
 */
#include "domains/social/social_store.hpp"

#include "base/try.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"
#include "db/typed_columns.hpp"

namespace mirevast::social {

namespace {

// The first three placeholders are the row's key and must stay in front, since
// upsert_social_connection binds its own values from 4 on. A second save for the same key takes
// the DO UPDATE branch, which changes just the columns named there; a column added to the INSERT
// alone would keep its old value.
constexpr std::string_view kUpsert =
    "INSERT INTO social_connections\n"
    "    (organization_id, account_scope, platform, account_id, account_name, "
    "account_avatar_url, follower_count, status, scope, last_synced_at, last_error)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, datetime('now'), NULL)\n"
    "ON CONFLICT(organization_id, account_scope, platform) DO UPDATE SET\n"
    "    account_id = excluded.account_id,\n"
    "    account_name = excluded.account_name,\n"
    "    account_avatar_url = excluded.account_avatar_url,\n"
    "    follower_count = excluded.follower_count,\n"
    "    status = excluded.status,\n"
    "    scope = excluded.scope,\n"
    "    last_synced_at = datetime('now'),\n"
    "    last_error = NULL";

// The view points into the caller's string, so that string has to outlive the use of the view.
std::optional<std::string_view> view_of(const std::optional<std::string>& text) {
  return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

// Binds organisation, scope and platform from `first` on.
DbResult<void> run_for_row(sqlite3* db, std::string_view sql, int first, std::string_view scope,
                           std::string_view platform,
                           std::initializer_list<std::string_view> leading) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, sql));
  // SQLite numbers placeholders from 1, so n leading values take 1 to n and `first` must be n + 1:
  // the error update passes two values and 3, the delete none and 1.
  int index = 1;
  for (std::string_view value : leading) {
    stmt.bind_text(index++, value);
  }
  stmt.bind_int64(first, db::kDefaultOrganizationId)
      .bind_text(first + 1, scope)
      .bind_text(first + 2, platform);
  return stmt.run();
}

}  // namespace

DbResult<std::optional<SocialConnection>> load_social_connection(sqlite3* db,
                                                                 std::string_view scope,
                                                                 std::string_view platform) {
  MIREVAST_TRY(auto stmt,
               db::account_statement(db,
                                     "SELECT * FROM social_connections WHERE organization_id = ? "
                                     "AND account_scope = ? AND platform = ?",
                                     scope, {platform}));
  return db::read_typed_row(stmt, read_social_connection_row);
}

DbResult<SocialConnection> upsert_social_connection(sqlite3* db, std::string_view scope,
                                                    std::string_view platform,
                                                    const ConnectionFields& fields) {
  MIREVAST_TRY(auto stmt, db::account_statement(db, kUpsert, scope, {platform}));
  stmt.bind_text(4, fields.account_id)
      .bind_optional_text(5, view_of(fields.account_name))
      .bind_optional_text(6, view_of(fields.avatar_url))
      .bind_optional_int64(7, fields.follower_count)
      .bind_text(8, fields.status)
      .bind_text(9, fields.oauth_scope);
  MIREVAST_TRY(stmt.run());
  // The reload picks up what SQLite filled in itself, such as last_synced_at from datetime('now').
  MIREVAST_TRY(auto stored, load_social_connection(db, scope, platform));
  // The caller is promised a row, so not finding the one just written is an error here, unlike in
  // a plain load.
  if (!stored) {
    return std::unexpected(db::row_not_found_error());
  }
  return std::move(*stored);
}

DbResult<void> set_social_connection_status(sqlite3* db, std::string_view scope,
                                            std::string_view platform, std::string_view status) {
  return run_for_row(db,
                     "UPDATE social_connections SET status = ? WHERE organization_id = ? AND "
                     "account_scope = ? AND platform = ?",
                     2, scope, platform, {status});
}

DbResult<void> set_social_connection_error(sqlite3* db, std::string_view scope,
                                           std::string_view platform, std::string_view status,
                                           std::string_view error_tag) {
  return run_for_row(db,
                     "UPDATE social_connections SET status = ?, last_error = ? WHERE "
                     "organization_id = ? AND account_scope = ? AND platform = ?",
                     3, scope, platform, {status, error_tag});
}

DbResult<void> delete_social_connection_row(sqlite3* db, std::string_view scope,
                                            std::string_view platform) {
  return run_for_row(db,
                     "DELETE FROM social_connections WHERE organization_id = ? AND account_scope "
                     "= ? AND platform = ?",
                     1, scope, platform, {});
}

}  // namespace mirevast::social
