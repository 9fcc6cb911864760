/*
 * Loads each service section in two steps: the stored settings come from the database through the
 * section's record form, then each secret flag is filled in by asking the credential store. The
 * forms and flag lists are static and describe a section; load_service_section is the one routine
 * that runs them. A database error fails the load, while a credential store error only leaves the
 * flag false and puts its text in keyring_error. The secrets themselves are not copied into a
 * section.
 */
#include "domains/settings/service_settings.hpp"

#include <array>
#include <functional>
#include <vector>

#include "base/try.hpp"
#include "domains/settings/credentials.hpp"
#include "platform/credential_error_text.hpp"

namespace mirevast::settings {

namespace {

// Same order as the enumerators of MarketDataMode; keep the two in step when a mode is added.
constexpr std::array<std::string_view, 2> kMarketDataModeNames = {"real", "estimated"};

// A flag of a section that says whether a secret is stored; the secret's name may depend on
// what the section read (none: nothing to look up).
template <typename S>
struct SecretFlag {
  bool S::*flag;
  std::function<std::optional<std::string>(const S&)> secret_name;
};

template <typename S>
SecretFlag<S> fixed_secret(bool S::*flag, std::string_view name) {
  // The lambda keeps only a view of the name, so the name must outlive the flag list; the loaders
  // pass string literals.
  return {flag, [name](const S&) { return std::optional<std::string>(std::string(name)); }};
}

// "<prefix><provider id>", only when a provider is chosen; the id is used as stored.
template <typename S>
SecretFlag<S> provider_secret(bool S::*flag, std::string_view prefix) {
  // Reads the section when called, not when built, so the list can be static while the chosen
  // provider changes between loads. With prefix "news_" and provider id "abc" the name is
  // "news_abc"; with no provider there is no name and the store is not asked.
  return {flag, [prefix](const S& section) -> std::optional<std::string> {
            if (!section.provider_id) {
              return std::nullopt;
            }
            return std::string(prefix) + *section.provider_id;
          }};
}

// The secret read for the check is wiped as soon as it goes.
platform::StoreResult<bool> is_secret_stored(platform::SecretStore& secrets,
                                             std::string_view name) {
  // A store failure leaves here as the error, which keeps "could not tell" apart from "not
  // stored".
  MIREVAST_TRY(const auto secret, settings::load_provider_api_key(secrets, name));
  return secret.has_value();
}

template <typename S>
std::expected<S, db::DbError> load_service_section(sqlite3* db, platform::SecretStore& secrets,
                                                   const base::RecordForm<S>& form,
                                                   const std::vector<SecretFlag<S>>& flags) {
  // S{} supplies the defaults. The flags must wait for this record, since a secret's name may come
  // from its provider_id.
  auto section = db::load_record(db, form, S{});
  if (!section) {
    return section;
  }
  for (const SecretFlag<S>& flag : flags) {
    if (auto name = flag.secret_name(*section)) {
      auto stored = is_secret_stored(secrets, *name);
      (*section).*flag.flag = stored && *stored;
      // The flag is false both for a missing and for an unreadable secret; the text set here tells
      // them apart. The loop goes on after a failure, so with two flags a later failure replaces
      // the earlier text, and a later success leaves it standing.
      if (!stored) {
        section->keyring_error = std::string(platform::credential_error_text(stored.error().kind));
      }
    }
  }
  return section;
}

}  // namespace

const base::RecordForm<MarketDataSettings>& market_data_settings_form() {
  using S = MarketDataSettings;
  // Built once, on the first call, and returned by reference, as in the other form functions here.
  // The json_only fields are given no storage name, because each load works them out anew.
  static const base::RecordForm<S> form{
      "MarketDataSettings",
      {
          base::field(
              "mode", "market_data_mode", &S::mode,
              base::EnumForm<MarketDataMode>{kMarketDataModeNames, MarketDataMode::estimated}),
          base::field("providerId", "market_data_provider_id", &S::provider_id, base::DeviceForm{}),
          base::json_only_field("hasApiKey", &S::has_api_key, base::BoolForm{}),
          base::json_only_field("keyringError", &S::keyring_error, base::OptionalTextForm{}),
      }};
  return form;
}

const base::RecordForm<ShopifyAppSettings>& shopify_app_settings_form() {
  using S = ShopifyAppSettings;
  static const base::RecordForm<S> form{
      "ShopifyAppSettings",
      {
          base::field("shopDomain", "shopify_shop_domain", &S::shop_domain, base::TextForm{}),
          base::field("clientId", "shopify_client_id", &S::client_id, base::TextForm{}),
          base::json_only_field("hasClientSecret", &S::has_client_secret, base::BoolForm{}),
          base::json_only_field("keyringError", &S::keyring_error, base::OptionalTextForm{}),
      }};
  return form;
}

const base::RecordForm<TradingViewRelaySettings>& tradingview_relay_settings_form() {
  using S = TradingViewRelaySettings;
  // Two secret flags share one keyringError, so the text does not say which of the two lookups
  // failed.
  static const base::RecordForm<S> form{
      "TradingViewRelaySettings",
      {
          base::field("relayBaseUrl", "tradingview_relay_base_url", &S::relay_base_url,
                      base::TextForm{}),
          base::field("integrationId", "tradingview_integration_id", &S::integration_id,
                      base::TextForm{}),
          base::json_only_field("hasAdminKey", &S::has_admin_key, base::BoolForm{}),
          base::json_only_field("hasIntegrationSecret", &S::has_integration_secret,
                                base::BoolForm{}),
          base::json_only_field("keyringError", &S::keyring_error, base::OptionalTextForm{}),
      }};
  return form;
}

const base::RecordForm<InstagramAppSettings>& instagram_app_settings_form() {
  using S = InstagramAppSettings;
  static const base::RecordForm<S> form{
      "InstagramAppSettings",
      {
          base::field("appId", "instagram_app_id", &S::app_id, base::TextForm{}),
          base::json_only_field("hasClientSecret", &S::has_client_secret, base::BoolForm{}),
          base::json_only_field("keyringError", &S::keyring_error, base::OptionalTextForm{}),
      }};
  return form;
}

const base::RecordForm<TikTokAppSettings>& tiktok_app_settings_form() {
  using S = TikTokAppSettings;
  static const base::RecordForm<S> form{
      "TikTokAppSettings",
      {
          base::field("clientKey", "tiktok_client_key", &S::client_key, base::TextForm{}),
          base::json_only_field("hasClientSecret", &S::has_client_secret, base::BoolForm{}),
          base::json_only_field("keyringError", &S::keyring_error, base::OptionalTextForm{}),
      }};
  return form;
}

const base::RecordForm<NewsSettings>& news_settings_form() {
  using S = NewsSettings;
  static const base::RecordForm<S> form{
      "NewsSettings",
      {
          base::field("providerId", "news_provider_id", &S::provider_id, base::DeviceForm{}),
          base::json_only_field("hasApiKey", &S::has_api_key, base::BoolForm{}),
          base::json_only_field("keyringError", &S::keyring_error, base::OptionalTextForm{}),
      }};
  return form;
}

std::expected<MarketDataSettings, db::DbError> load_market_data_settings(
    sqlite3* db, platform::SecretStore& secrets) {
  // The secret follows the provider: after a change of provider_id the next load looks for another
  // name, and the flag can turn false though the former key is still stored.
  static const std::vector flags{provider_secret(&MarketDataSettings::has_api_key, "market_data_")};
  return load_service_section(db, secrets, market_data_settings_form(), flags);
}

std::expected<ShopifyAppSettings, db::DbError> load_shopify_app_settings(
    sqlite3* db, platform::SecretStore& secrets) {
  // The name does not depend on the section, so the secret is looked up even while the shop domain
  // and client id are empty.
  static const std::vector flags{
      fixed_secret(&ShopifyAppSettings::has_client_secret, "shopify_client_secret")};
  return load_service_section(db, secrets, shopify_app_settings_form(), flags);
}

std::expected<TradingViewRelaySettings, db::DbError> load_tradingview_relay_settings(
    sqlite3* db, platform::SecretStore& secrets) {
  // Looked up in this order on each load; when both fail, the text is that of the integration
  // secret.
  static const std::vector flags{
      fixed_secret(&TradingViewRelaySettings::has_admin_key, "tradingview_admin_key"),
      fixed_secret(&TradingViewRelaySettings::has_integration_secret, "tradingview_secret")};
  return load_service_section(db, secrets, tradingview_relay_settings_form(), flags);
}

std::expected<InstagramAppSettings, db::DbError> load_instagram_app_settings(
    sqlite3* db, platform::SecretStore& secrets) {
  static const std::vector flags{
      fixed_secret(&InstagramAppSettings::has_client_secret, "instagram_client_secret")};
  return load_service_section(db, secrets, instagram_app_settings_form(), flags);
}

std::expected<TikTokAppSettings, db::DbError> load_tiktok_app_settings(
    sqlite3* db, platform::SecretStore& secrets) {
  static const std::vector flags{
      fixed_secret(&TikTokAppSettings::has_client_secret, "tiktok_client_secret")};
  return load_service_section(db, secrets, tiktok_app_settings_form(), flags);
}

std::expected<NewsSettings, db::DbError> load_news_settings(sqlite3* db,
                                                            platform::SecretStore& secrets) {
  // The prefix differs from the market data one, so the same provider id used in both sections
  // needs a key stored under each name.
  static const std::vector flags{provider_secret(&NewsSettings::has_api_key, "news_")};
  return load_service_section(db, secrets, news_settings_form(), flags);
}

}  // namespace mirevast::settings
