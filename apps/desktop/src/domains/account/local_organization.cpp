/*
 * Reads and renames the one organisation row under the fixed default id, and turns it into JSON. A
 * rename goes through get_organization afterwards, so the caller receives what the database holds
 * and not an echo of its argument.
 */
#include "domains/account/local_organization.hpp"

#include "base/try.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"

namespace mirevast::account {

Json organization_json(const Organization& organization) {
  Json json = Json::object();
  json["id"] = organization.id;
  json["name"] = organization.name;
  json["timezone"] = organization.timezone;
  json["createdAt"] = organization.created_at;
  return json;
}

std::expected<Organization, db::DbError> get_organization(sqlite3* db) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db, "SELECT id, name, timezone, created_at FROM organizations WHERE id = ?"));
  stmt.bind_int64(1, db::kDefaultOrganizationId);
  MIREVAST_TRY(auto row, stmt.step());
  if (!row) {
    return std::unexpected(db::row_not_found_error());
  }
  // The column numbers count from 0 in the order of the SELECT list, so the two must change
  // together.
  return Organization{stmt.column_int64(0), stmt.column_text(1), stmt.column_text(2),
                      stmt.column_text(3)};
}

std::expected<Organization, db::DbError> rename_organization(sqlite3* db, std::string_view name) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db, "UPDATE organizations SET name = ? WHERE id = ?"));
  stmt.bind_text(1, name).bind_int64(2, db::kDefaultOrganizationId);
  // An UPDATE that matches no row still succeeds in SQLite; the read below is what reports a
  // missing row.
  MIREVAST_TRY(stmt.run());
  return get_organization(db);
}

}  // namespace mirevast::account
