#pragma once
// The credentials of the user's own shop app on this device: the shop domain and the client id
// as settings, the client secret in the credential store. They belong to the device, not to an
// account. A shop domain is stored only in its canonical form ("<name>.myshopify.com"), since
// it decides the host that later receives the secret; one that cannot take that form is
// refused before anything is written. The secret never leaves the back end.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "domains/shopify/shopify_error.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::shopify {

inline constexpr std::string_view kShopDomainSetting = "shopify_shop_domain";
inline constexpr std::string_view kClientIdSetting = "shopify_client_id";
inline constexpr std::string_view kClientSecretName = "shopify_client_secret";

struct ShopifyAppSettings {
  std::string shop_domain;  // empty when never saved
  std::string client_id;    // as entered, not trimmed
  bool has_client_secret = false;
};

// Domain, client id (blanks count as set) and a stored secret.
bool is_configured(const ShopifyAppSettings& settings);

// A credential store that cannot be read counts as holding no secret.
std::expected<ShopifyAppSettings, ShopifyError> load_shopify_app_settings(runtime::AppState& state);

// {"shopDomain", "clientId", "hasClientSecret"}
Json shopify_settings_json(const ShopifyAppSettings& settings);

// The domain normalised (or refused), the client id as given; a secret that is absent or blank
// keeps the stored one.
std::expected<void, ShopifyError> save_shopify_app_settings(
    runtime::AppState& state, std::string_view shop_domain, std::string_view client_id,
    std::optional<platform::SecretText> client_secret);

struct ShopifyAppCredentials {
  std::string shop_domain;
  std::string client_id;
  platform::SecretText client_secret;
};

// What a connect needs, or missing_credentials (an empty domain or client id) before the
// store is asked, then missing_secret.
std::expected<ShopifyAppCredentials, ShopifyError> require_app_credentials(
    runtime::AppState& state);

}  // namespace mirevast::shopify
