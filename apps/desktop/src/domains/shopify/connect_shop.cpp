#include "domains/shopify/connect_shop.hpp"

#include "base/try.hpp"
#include "db/table_ownership.hpp"
#include "domains/settings/credentials.hpp"
#include "domains/shopify/shop_app_settings.hpp"
#include "domains/shopify/shop_domain.hpp"
#include "domains/shopify/shop_token_exchange.hpp"
#include "domains/shopify/shopify_access.hpp"
#include "domains/shopify/shopify_connection_store.hpp"
#include "runtime/browser_sign_in.hpp"

namespace mirevast::shopify {

namespace {

constexpr std::string_view kSignInName = "shopify";

std::expected<void, ShopifyError> same_account(runtime::AppState& state,
                                               std::string_view at_start) {
  MIREVAST_TRY(const std::string now, shop_account_scope(state));
  if (now != at_start) {
    return std::unexpected(shopify_error(ShopifyError::Kind::account_switched));
  }
  return {};
}

std::expected<std::string, ShopifyError> sign_in_at_store(runtime::AppState& state,
                                                          const ShopifyAppCredentials& app) {
  auto sign_in = runtime::run_browser_sign_in(
      state, kSignInName, [&](std::string_view redirect_uri, std::string_view value) {
        return build_shopify_authorize_url(app.shop_domain, app.client_id, kShopOAuthScopes,
                                           redirect_uri, value);
      });
  if (!sign_in) {
    return std::unexpected(shopify_error(std::move(sign_in).error()));
  }
  return std::move(sign_in->code);
}

// The token first, then the row: a row never names a shop whose token is missing.
std::expected<void, ShopifyError> store_connection(runtime::AppState& state, std::string_view scope,
                                                   const ShopifyAppCredentials& app,
                                                   const ShopToken& token, const ShopInfo& info) {
  auto key = settings::connection_secret_key(scope, settings::ConnectionPlatform::shopify,
                                             app.shop_domain);
  if (!key) {
    return std::unexpected(
        shopify_error(ShopifyError::Kind::invalid_account_key, settings::describe(key.error())));
  }
  MIREVAST_TRY(platform::SecretStore* const store, shop_secrets(state));
  if (auto stored = settings::store_provider_api_key(*store, *key, token.access_token); !stored) {
    return std::unexpected(shopify_error(stored.error()));
  }
  const ShopConnectionFields fields{app.shop_domain, app.client_id, token.scope, info.shop_name};
  MIREVAST_TRY(with_shop_database(state, [&](sqlite3* db) {
    return upsert_shopify_connection(db, db::kDefaultOrganizationId, scope, fields);
  }));
  return {};
}

}  // namespace

std::expected<ShopInfo, ShopifyError> connect_shopify_flow(runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope_at_start, shop_account_scope(state));
  MIREVAST_TRY(ShopifyAppCredentials app, require_app_credentials(state));
  MIREVAST_TRY(ShopAdmin shop, shop_admin_for(app.shop_domain, state.runtime_mode));
  MIREVAST_TRY(const std::string code, sign_in_at_store(state, app));
  MIREVAST_TRY(same_account(state, scope_at_start));
  MIREVAST_TRY(const ShopToken token,
               exchange_shopify_code(shop, app.client_id, app.client_secret, code));
  app.client_secret.wipe();
  shop.access_token = token.access_token.view();
  MIREVAST_TRY(ShopInfo info, fetch_shop_info(shop));
  MIREVAST_TRY(same_account(state, scope_at_start));
  MIREVAST_TRY(store_connection(state, scope_at_start, app, token, info));
  return info;
}

}  // namespace mirevast::shopify
