#include "domains/shopify/disconnect_shop.hpp"

#include "base/try.hpp"
#include "db/table_ownership.hpp"
#include "domains/settings/credentials.hpp"
#include "domains/shopify/shopify_access.hpp"
#include "domains/shopify/shopify_connection_store.hpp"
#include "logging/logging.hpp"

namespace mirevast::shopify {

namespace {

constexpr std::string_view kTarget = "mirevast::shopify";

std::expected<void, ShopifyError> remove_token(platform::SecretStore& store, std::string_view scope,
                                               std::string_view domain) {
  auto key = settings::connection_secret_key(scope, settings::ConnectionPlatform::shopify, domain);
  if (!key) {
    logging::warn(kTarget, "a shop row without a usable key is removed without a token",
                  {{"error", settings::describe(key.error())}});
    return {};
  }
  if (auto removed = settings::remove_provider_api_key(store, *key); !removed) {
    return std::unexpected(shopify_error(removed.error()));
  }
  return {};
}

}  // namespace

std::expected<void, ShopifyError> disconnect_shopify(runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, shop_account_scope(state));
  MIREVAST_TRY(const auto domains, with_shop_database(state, [&](sqlite3* db) {
                 return list_shopify_domains(db, db::kDefaultOrganizationId, scope);
               }));
  if (!domains.empty()) {
    MIREVAST_TRY(platform::SecretStore* const store, shop_secrets(state));
    for (const std::string& domain : domains) {
      MIREVAST_TRY(remove_token(*store, scope, domain));
    }
  }
  return with_shop_database(state, [&](sqlite3* db) {
    return delete_shopify_connections(db, db::kDefaultOrganizationId, scope);
  });
}

}  // namespace mirevast::shopify
