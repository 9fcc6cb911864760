#pragma once
// What this device knows of the account's shop connection: whether the app's credentials are
// entered, whether a shop is connected, and whether its token is still there to use. The token
// itself is only looked up, never handed out here.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "domains/shopify/connection_status.hpp"
#include "domains/shopify/shopify_connection_store.hpp"
#include "domains/shopify/shopify_error.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::shopify {

enum class ShopStatus {
  not_configured,
  ready,
  connected,
  token_expired,
  permission_error,
  reconnect_required
};

std::string_view shop_status_name(ShopStatus status);

struct ShopStatusView {
  ShopStatus status = ShopStatus::not_configured;
  std::optional<std::string> shop;  // the shop's name, else its domain; none without connection
};

// A database failure is the only error; a credential store that cannot be read counts as
// holding nothing.
std::expected<ShopStatusView, ShopifyError> read_shop_status(runtime::AppState& state,
                                                             std::string_view scope);

// The newest local connection of the account scope, or none.
std::expected<std::optional<ShopifyConnection>, ShopifyError> load_account_connection(
    runtime::AppState& state, std::string_view scope);

// The connection's access token, or none when the store holds no entry; a key that cannot be
// built (invalid_account_key) or a store that fails (credential_store) is the error.
std::expected<std::optional<platform::SecretText>, ShopifyError> load_connection_token(
    runtime::AppState& state, std::string_view scope, const ShopifyConnection& connection);

// Whether the store holds the connection's access token; a key that cannot be built or a store
// that fails counts as no.
bool connection_token_present(runtime::AppState& state, std::string_view scope,
                              const ShopifyConnection& connection);

// The status the settings show: ready or not_configured without a connection; with one, from
// whether its token is stored and its last error tag. Unlike read_shop_status, a key that
// cannot be built or a store that fails is the error.
std::expected<ConnectionStatus, ShopifyError> shopify_connection_status(runtime::AppState& state,
                                                                        std::string_view scope);

// {"id", "organizationId", "shopDomain", "clientId", "scope", "shopName", "connectedAt",
// "lastSyncedAt", "lastError"}; the account scope is not part of it.
Json shopify_connection_json(const ShopifyConnection& connection);

}  // namespace mirevast::shopify
