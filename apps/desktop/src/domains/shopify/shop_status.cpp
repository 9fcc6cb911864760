/*
 * Combines three sources into the shop's status: the app settings, the account's newest connection
 * row and the credential store entry for its token. Without a row the app settings alone choose
 * between ready and not configured; with one, the token's presence and the last error decide. The
 * two status reads differ in how they take a token lookup that fails: one treats it as a missing
 * token, the other returns the error.
 */
#include "domains/shopify/shop_status.hpp"

#include "base/try.hpp"
#include "db/table_ownership.hpp"
#include "domains/settings/credentials.hpp"
#include "domains/shopify/shop_app_settings.hpp"
#include "domains/shopify/shopify_access.hpp"

namespace mirevast::shopify {

namespace {

// Indexed by the value of ShopStatus, so the order must match the enum, and a new status needs its
// name at the same position.
constexpr std::string_view kStatusNames[] = {"not_configured",   "ready",
                                             "connected",        "token_expired",
                                             "permission_error", "reconnect_required"};

ShopStatus connected_status(const ShopifyConnection& connection, bool token_present) {
  // A missing token outranks the stored error: with no token and "token_expired" on the row, the
  // status is reconnect_required.
  if (!token_present) {
    return ShopStatus::reconnect_required;
  }
  if (connection.last_error == "token_expired") {
    return ShopStatus::token_expired;
  }
  if (connection.last_error == "permission_error") {
    return ShopStatus::permission_error;
  }
  // Other tags, such as "network_error" or "rate_limited", say nothing against the token, so the
  // shop still counts as connected.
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
  MIREVAST_TRY(platform::SecretStore* const store, shop_secrets(state));
  auto token = settings::load_provider_api_key(*store, *key);
  if (!token) {
    return std::unexpected(shopify_error(token.error()));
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
  // The pooled connection is held by this local until the lookup on the next line has returned.
  MIREVAST_TRY(auto connection, as_shopify(state.pool->acquire()));
  return as_shopify(load_shopify_connection(connection.get(), db::kDefaultOrganizationId, scope));
}

std::expected<ShopStatusView, ShopifyError> read_shop_status(runtime::AppState& state,
                                                             std::string_view scope) {
  MIREVAST_TRY(const ShopifyAppSettings app, load_shopify_app_settings(state));
  MIREVAST_TRY(const auto stored, load_account_connection(state, scope));
  // The app's credentials matter only in this branch; once a row exists, clearing them does not
  // change the status.
  if (!stored) {
    return ShopStatusView{is_configured(app) ? ShopStatus::ready : ShopStatus::not_configured,
                          std::nullopt};
  }
  return ShopStatusView{connected_status(*stored, connection_token_present(state, scope, *stored)),
                        stored->shop_name.value_or(stored->shop_domain)};
}

std::expected<ConnectionStatus, ShopifyError> shopify_connection_status(runtime::AppState& state,
                                                                        std::string_view scope) {
  MIREVAST_TRY(const ShopifyAppSettings app, load_shopify_app_settings(state));
  MIREVAST_TRY(const auto stored, load_account_connection(state, scope));
  if (!stored) {
    return is_configured(app) ? ConnectionStatus::ready : ConnectionStatus::not_configured;
  }
  // Unlike in connection_token_present, a failed lookup ends the call here, so only a lookup that
  // found no entry reaches compute_status as a missing token.
  MIREVAST_TRY(const auto token, load_connection_token(state, scope, *stored));
  return compute_status(token.has_value(), stored->last_error);
}

Json shopify_connection_json(const ShopifyConnection& connection) {
  return Json{{"id", connection.id},
              {"organizationId", connection.organization_id},
              {"shopDomain", connection.shop_domain},
              {"clientId", connection.client_id},
              {"scope", connection.scope},
              {"shopName", or_null(connection.shop_name)},
              {"connectedAt", connection.connected_at},
              {"lastSyncedAt", or_null(connection.last_synced_at)},
              {"lastError", or_null(connection.last_error)}};
}

}  // namespace mirevast::shopify
