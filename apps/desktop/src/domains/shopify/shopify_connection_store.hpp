#pragma once
// The local store connections of one organisation and account scope: one row per shop domain,
// the newest (highest id) the one in use. The access token and the client secret are not part
// of a row: they live in the credential store. Every statement matches the account scope, so
// rows of another account, and rows carried over as 'unattributed', are never touched.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"

namespace mirevast::shopify {

struct ShopifyConnection {
  std::int64_t id = 0;
  std::int64_t organization_id = 0;
  std::string account_scope;
  std::string shop_domain;
  std::string client_id;
  std::string scope;  // the OAuth scopes the store granted
  std::optional<std::string> shop_name;
  std::string connected_at;
  std::optional<std::string> last_synced_at;
  std::optional<std::string> last_error;
};

// The one with the highest id, or none.
std::expected<std::optional<ShopifyConnection>, db::DbError> load_shopify_connection(
    sqlite3* db, std::int64_t organization_id, std::string_view account_scope);

struct ShopConnectionFields {
  std::string shop_domain;
  std::string client_id;
  std::string scope;  // granted
  std::optional<std::string> shop_name;
};

// Stores the shop domain's row or renews it in place (id and connected_at stay; last_synced_at
// becomes now, last_error is cleared), then answers the account's newest row, which is another
// shop's when that one was connected later.
std::expected<ShopifyConnection, db::DbError> upsert_shopify_connection(
    sqlite3* db, std::int64_t organization_id, std::string_view account_scope,
    const ShopConnectionFields& fields);

std::expected<std::vector<std::string>, db::DbError> list_shopify_domains(
    sqlite3* db, std::int64_t organization_id, std::string_view account_scope);

std::expected<void, db::DbError> delete_shopify_connections(sqlite3* db,
                                                            std::int64_t organization_id,
                                                            std::string_view account_scope);

// The tag of a failed read, on the one row that was read.
std::expected<void, db::DbError> set_shopify_connection_error(sqlite3* db,
                                                              std::int64_t organization_id,
                                                              std::string_view account_scope,
                                                              std::int64_t id,
                                                              std::string_view tag);

}  // namespace mirevast::shopify
