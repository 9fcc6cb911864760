/*
 * Keeps the shop app's two ids in the settings database and its secret in the credential store,
 * and reads them back in two ways. The settings view reduces the secret to a flag and tolerates a
 * failing store, while the read for a connect hands out the secret itself and reports what is
 * lacking. Saving an empty domain is allowed, and makes both reads treat the app as not set up.
 */
#include "domains/shopify/shop_app_settings.hpp"

#include "base/unicode_space.hpp"
#include "db/settings_store.hpp"
#include "domains/settings/credentials.hpp"
#include "domains/shopify/shop_domain.hpp"
#include "domains/shopify/shopify_access.hpp"

namespace mirevast::shopify {

namespace {

struct AppIds {
  std::string shop_domain;
  std::string client_id;
};

std::expected<AppIds, ShopifyError> load_app_ids(runtime::AppState& state) {
  // A setting that was never saved reads as an empty string, the same as one saved empty, so the
  // callers need to test only for empty.
  return with_shop_database(state, [](sqlite3* db) -> std::expected<AppIds, db::DbError> {
    MIREVAST_TRY(const auto domain, db::get_setting(db, kShopDomainSetting));
    MIREVAST_TRY(const auto client_id, db::get_setting(db, kClientIdSetting));
    return AppIds{domain.value_or(""), client_id.value_or("")};
  });
}

}  // namespace

bool is_configured(const ShopifyAppSettings& settings) {
  return !settings.shop_domain.empty() && !settings.client_id.empty() && settings.has_client_secret;
}

std::expected<ShopifyAppSettings, ShopifyError> load_shopify_app_settings(
    runtime::AppState& state) {
  MIREVAST_TRY(AppIds ids, load_app_ids(state));
  bool has_secret = false;
  if (state.secrets) {
    auto secret = settings::load_provider_api_key(*state.secrets, kClientSecretName);
    // False both for a failed lookup and for a lookup that found no entry.
    has_secret = secret && secret->has_value();
  }
  return ShopifyAppSettings{std::move(ids.shop_domain), std::move(ids.client_id), has_secret};
}

Json shopify_settings_json(const ShopifyAppSettings& settings) {
  return Json{{"shopDomain", settings.shop_domain},
              {"clientId", settings.client_id},
              {"hasClientSecret", settings.has_client_secret}};
}

std::expected<void, ShopifyError> save_shopify_app_settings(
    runtime::AppState& state, std::string_view shop_domain, std::string_view client_id,
    std::optional<platform::SecretText> client_secret) {
  MIREVAST_TRY(const std::string domain, normalize_shop_domain(shop_domain));
  MIREVAST_TRY(with_shop_database(state, [&](sqlite3* db) -> std::expected<void, db::DbError> {
    MIREVAST_TRY(db::put_setting(db, kShopDomainSetting, domain));
    return db::put_setting(db, kClientIdSetting, client_id);
  }));
  // The ids are already stored at this point, so a failing credential store returns an error
  // without undoing them.
  if (!client_secret || base::is_blank(client_secret->view())) {
    return {};
  }
  MIREVAST_TRY(platform::SecretStore* const store, shop_secrets(state));
  auto stored = settings::store_provider_api_key(*store, kClientSecretName, *client_secret);
  if (!stored) {
    return std::unexpected(shopify_error(stored.error()));
  }
  return {};
}

std::expected<ShopifyAppCredentials, ShopifyError> require_app_credentials(
    runtime::AppState& state) {
  MIREVAST_TRY(AppIds ids, load_app_ids(state));
  if (ids.shop_domain.empty() || ids.client_id.empty()) {
    return std::unexpected(shopify_error(ShopifyError::Kind::missing_credentials));
  }
  MIREVAST_TRY(platform::SecretStore* const store, shop_secrets(state));
  auto secret = settings::load_provider_api_key(*store, kClientSecretName);
  if (!secret) {
    return std::unexpected(shopify_error(secret.error()));
  }
  // The lookup worked but found no entry, which is reported apart from the store failure above.
  if (!*secret) {
    return std::unexpected(shopify_error(ShopifyError::Kind::missing_secret));
  }
  return ShopifyAppCredentials{std::move(ids.shop_domain), std::move(ids.client_id),
                               std::move(**secret)};
}

}  // namespace mirevast::shopify
