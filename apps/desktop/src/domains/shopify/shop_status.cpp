#include "domains/shopify/shop_status.hpp"

#include "base/try.hpp"
#include "db/pool.hpp"
#include "db/settings_store.hpp"
#include "db/table_ownership.hpp"
#include "domains/settings/credentials.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::shopify {

namespace {

constexpr std::string_view kStatusNames[] = {"not_configured",   "ready",
                                             "connected",        "token_expired",
                                             "permission_error", "reconnect_required"};

template <typename T>
std::expected<T, ShopifyError> as_shopify(std::expected<T, db::DbError> result) {
  if (!result) {
    return std::unexpected(shopify_error(result.error()));
  }
  return std::move(*result);
}

bool secret_entered(runtime::AppState& state) {
  auto secret = settings::load_provider_api_key(*state.secrets, "shopify_client_secret");
  return secret && secret->has_value();
}

// The app's shop domain, client id and client secret are all there.
std::expected<bool, ShopifyError> credentials_complete(runtime::AppState& state) {
  MIREVAST_TRY(auto connection, as_shopify(state.pool->acquire()));
  sqlite3* db = connection.get();
  MIREVAST_TRY(const auto domain, as_shopify(db::get_setting(db, "shopify_shop_domain")));
  MIREVAST_TRY(const auto client_id, as_shopify(db::get_setting(db, "shopify_client_id")));
  return !domain.value_or("").empty() && !client_id.value_or("").empty() && secret_entered(state);
}

ShopStatus connected_status(const ShopifyConnection& connection, bool token_present) {
  if (!token_present) {
    return ShopStatus::reconnect_required;
  }
  if (connection.last_error == "token_expired") {
    return ShopStatus::token_expired;
  }
  if (connection.last_error == "permission_error") {
    return ShopStatus::permission_error;
  }
  return ShopStatus::connected;
}

}  // namespace

std::string_view shop_status_name(ShopStatus status) {
  return kStatusNames[static_cast<std::size_t>(status)];
}

std::expected<std::optional<platform::SecretText>, ShopifyError> load_connection_token(
    runtime::AppState& state, std::string_view scope, const ShopifyConnection& connection) {
  auto key = settings::connection_secret_key(scope, settings::ConnectionPlatform::shopify,
                                             connection.shop_domain);
  if (!key) {
    return std::unexpected(
        shopify_error(ShopifyError::Kind::invalid_account_key, settings::describe(key.error())));
  }
  auto token = state.secrets->get(*key);
  if (!token) {
    return std::unexpected(
        shopify_error(ShopifyError::Kind::credential_store, platform::describe(token.error())));
  }
  return std::move(*token);
}

bool connection_token_present(runtime::AppState& state, std::string_view scope,
                              const ShopifyConnection& connection) {
  auto token = load_connection_token(state, scope, connection);
  return token && token->has_value();
}

std::expected<std::optional<ShopifyConnection>, ShopifyError> load_account_connection(
    runtime::AppState& state, std::string_view scope) {
  MIREVAST_TRY(auto connection, as_shopify(state.pool->acquire()));
  return as_shopify(load_shopify_connection(connection.get(), db::kDefaultOrganizationId, scope));
}

std::expected<ShopStatusView, ShopifyError> read_shop_status(runtime::AppState& state,
                                                             std::string_view scope) {
  MIREVAST_TRY(const bool complete, credentials_complete(state));
  MIREVAST_TRY(const auto stored, load_account_connection(state, scope));
  if (!stored) {
    return ShopStatusView{complete ? ShopStatus::ready : ShopStatus::not_configured, std::nullopt};
  }
  return ShopStatusView{connected_status(*stored, connection_token_present(state, scope, *stored)),
                        stored->shop_name.value_or(stored->shop_domain)};
}

}  // namespace mirevast::shopify
