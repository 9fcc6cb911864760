#include "domains/shopify/shopify_connection_store.hpp"

#include "base/try.hpp"
#include "db/named_columns.hpp"
#include "db/statement.hpp"

namespace mirevast::shopify {

std::expected<std::optional<ShopifyConnection>, db::DbError> load_shopify_connection(
    sqlite3* db, std::int64_t organization_id, std::string_view account_scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "SELECT * FROM shopify_connections WHERE organization_id = ? AND "
                              "account_scope = ? ORDER BY id DESC LIMIT 1"));
  stmt.bind_int64(1, organization_id).bind_text(2, account_scope);
  MIREVAST_TRY(const bool found, stmt.step());
  if (!found) {
    return std::nullopt;
  }
  const db::NamedColumns row(stmt);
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

}  // namespace mirevast::shopify
