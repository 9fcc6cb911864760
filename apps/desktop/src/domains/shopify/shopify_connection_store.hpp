#pragma once
// The newest local store connection of one organisation and account scope. Its access token
// and client secret are not part of it: they live in the credential store.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace mirevast::shopify
