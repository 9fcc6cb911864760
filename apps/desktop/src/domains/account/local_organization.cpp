#include "domains/account/local_organization.hpp"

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
  auto stmt = db::Statement::prepare(
      db, "SELECT id, name, timezone, created_at FROM organizations WHERE id = ?");
  if (!stmt) {
    return std::unexpected(stmt.error());
  }
  stmt->bind_int64(1, db::kDefaultOrganizationId);
  auto row = stmt->step();
  if (!row) {
    return std::unexpected(row.error());
  }
  if (!*row) {
    return std::unexpected(db::row_not_found_error());
  }
  return Organization{stmt->column_int64(0), stmt->column_text(1), stmt->column_text(2),
                      stmt->column_text(3)};
}

std::expected<Organization, db::DbError> rename_organization(sqlite3* db, std::string_view name) {
  auto stmt = db::Statement::prepare(db, "UPDATE organizations SET name = ? WHERE id = ?");
  if (!stmt) {
    return std::unexpected(stmt.error());
  }
  stmt->bind_text(1, name).bind_int64(2, db::kDefaultOrganizationId);
  if (auto done = stmt->run(); !done) {
    return std::unexpected(done.error());
  }
  return get_organization(db);
}

}  // namespace mirevast::account
