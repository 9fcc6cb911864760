/*
 * Reads and writes the shopify_connections table through prepared statements on a connection the
 * caller supplies and keeps. The functions prepare, bind by position counted from 1, then step or
 * run, and pass a database failure on as DbError. Organisation and account scope are bound each
 * time. The upsert reads its answer back through the load function, and no transaction is opened
 * here, so a caller that needs several steps to hold together has to provide one.
 */
#include "domains/shopify/shopify_connection_store.hpp"

#include "base/try.hpp"
#include "db/named_columns.hpp"
#include "db/statement.hpp"

namespace mirevast::shopify {

namespace {

// The conflict target needs a unique index over exactly these three columns, or SQLite rejects the
// statement. `excluded` means the values offered by the insert, so renewing without a shop name
// replaces a saved one with NULL. connected_at is not listed: a new row gets the column's default
// and a renewed one keeps its value. datetime('now') is UTC text.
constexpr std::string_view kUpsert =
    "INSERT INTO shopify_connections (organization_id, account_scope, shop_domain, client_id, "
    "scope, shop_name, last_synced_at, last_error)\n"
    "VALUES (?, ?, ?, ?, ?, ?, datetime('now'), NULL)\n"
    "ON CONFLICT(organization_id, account_scope, shop_domain) DO UPDATE SET\n"
    "    client_id = excluded.client_id,\n"
    "    scope = excluded.scope,\n"
    "    shop_name = excluded.shop_name,\n"
    "    last_synced_at = datetime('now'),\n"
    "    last_error = NULL";

}  // namespace

std::expected<std::optional<ShopifyConnection>, db::DbError> load_shopify_connection(
    sqlite3* db, std::int64_t organization_id, std::string_view account_scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "SELECT * FROM shopify_connections WHERE organization_id = ? AND "
                              "account_scope = ? ORDER BY id DESC LIMIT 1"));
  stmt.bind_int64(1, organization_id).bind_text(2, account_scope);
  MIREVAST_TRY(const bool found, stmt.step());
  // No row is a success with an empty optional; DbError is kept for failures of the database.
  if (!found) {
    return std::nullopt;
  }
  const db::NamedColumns row(stmt);
  // The values fill the struct by position, so their order has to follow its declaration. Many
  // neighbours are strings, and a swapped pair would still compile.
  return ShopifyConnection{row.int64("id"),
                           row.int64("organization_id"),
                           row.text("account_scope"),
                           row.text("shop_domain"),
                           row.text("client_id"),
                           row.text("scope"),
                           row.optional_text("shop_name"),
                           row.text("connected_at"),
                           row.optional_text("last_synced_at"),
                           row.optional_text("last_error")};
}

std::expected<ShopifyConnection, db::DbError> upsert_shopify_connection(
    sqlite3* db, std::int64_t organization_id, std::string_view account_scope,
    const ShopConnectionFields& fields) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kUpsert));
  stmt.bind_int64(1, organization_id)
      .bind_text(2, account_scope)
      .bind_text(3, fields.shop_domain)
      .bind_text(4, fields.client_id)
      .bind_text(5, fields.scope)
      .bind_optional_text(
          6, fields.shop_name ? std::optional<std::string_view>(*fields.shop_name) : std::nullopt);
  MIREVAST_TRY(stmt.run());
  // With shop A as id 1 and shop B as id 2, renewing A updates row 1, yet this returns row 2.
  MIREVAST_TRY(auto stored, load_shopify_connection(db, organization_id, account_scope));
  if (!stored) {
    return std::unexpected(db::row_not_found_error());
  }
  return std::move(*stored);
}

// The query sets no order, so callers cannot rely on one. No domain appears twice, because a
// domain has one row per organisation and scope.
std::expected<std::vector<std::string>, db::DbError> list_shopify_domains(
    sqlite3* db, std::int64_t organization_id, std::string_view account_scope) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "SELECT shop_domain FROM shopify_connections "
                                      "WHERE organization_id = ? AND account_scope = ?"));
  stmt.bind_int64(1, organization_id).bind_text(2, account_scope);
  std::vector<std::string> domains;
  for (;;) {
    // A failure midway returns the error and drops the names gathered so far.
    MIREVAST_TRY(const bool found, stmt.step());
    if (!found) {
      return domains;
    }
    domains.push_back(db::NamedColumns(stmt).text("shop_domain"));
  }
}

// Removes the rows of all shops in the scope, not just the newest. Domains needed afterwards have
// to be listed first.
std::expected<void, db::DbError> delete_shopify_connections(sqlite3* db,
                                                            std::int64_t organization_id,
                                                            std::string_view account_scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "DELETE FROM shopify_connections WHERE "
                                                 "organization_id = ? AND account_scope = ?"));
  stmt.bind_int64(1, organization_id).bind_text(2, account_scope);
  return stmt.run();
}

std::expected<void, db::DbError> set_shopify_connection_error(sqlite3* db,
                                                              std::int64_t organization_id,
                                                              std::string_view account_scope,
                                                              std::int64_t id,
                                                              std::string_view tag) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "UPDATE shopify_connections SET last_error = ? "
                                                 "WHERE organization_id = ? AND account_scope = ? "
                                                 "AND id = ?"));
  // The tag is parameter 1 because SET precedes WHERE. Matching organisation and scope besides the
  // id means that an id belonging to another account changes nothing. The tag stays until the next
  // upsert of that shop clears it.
  stmt.bind_text(1, tag)
      .bind_int64(2, organization_id)
      .bind_text(3, account_scope)
      .bind_int64(4, id);
  return stmt.run();
}

}  // namespace mirevast::shopify
