#pragma once
// The sections of outside services: market data, the user's own Shopify, Instagram and TikTok
// apps, the TradingView relay and the news provider. Their secrets stay in the credential
// store; a section only says whether each is stored. A store that cannot be read counts as "not
// stored" rather than failing the load, and the section says why it could not tell.

#include <sqlite3.h>

#include <expected>
#include <optional>
#include <string>

#include "base/record_form.hpp"
#include "db/db_error.hpp"
#include "db/settings_store.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::settings {

// Wire names "real", "estimated"; any other stored text reads as estimated.
enum class MarketDataMode { real, estimated };

struct MarketDataSettings {
  MarketDataMode mode = MarketDataMode::estimated;
  std::optional<std::string> provider_id;
  bool has_api_key = false;  // secret "market_data_<provider id>"

  std::optional<std::string> keyring_error;  // the store's text when it could not be read

  bool operator==(const MarketDataSettings&) const = default;
};

struct ShopifyAppSettings {
  std::string shop_domain;
  std::string client_id;
  bool has_client_secret = false;  // secret "shopify_client_secret"

  std::optional<std::string> keyring_error;  // the store's text when it could not be read

  bool operator==(const ShopifyAppSettings&) const = default;
};

struct TradingViewRelaySettings {
  std::string relay_base_url;
  std::string integration_id;
  bool has_admin_key = false;           // secret "tradingview_admin_key"
  bool has_integration_secret = false;  // secret "tradingview_secret"

  std::optional<std::string> keyring_error;  // the store's text when it could not be read

  bool operator==(const TradingViewRelaySettings&) const = default;
};

struct InstagramAppSettings {
  std::string app_id;
  bool has_client_secret = false;  // secret "instagram_client_secret"

  std::optional<std::string> keyring_error;  // the store's text when it could not be read

  bool operator==(const InstagramAppSettings&) const = default;
};

struct TikTokAppSettings {
  std::string client_key;
  bool has_client_secret = false;  // secret "tiktok_client_secret"

  std::optional<std::string> keyring_error;  // the store's text when it could not be read

  bool operator==(const TikTokAppSettings&) const = default;
};

struct NewsSettings {
  std::optional<std::string> provider_id;
  bool has_api_key = false;  // secret "news_<provider id>"

  std::optional<std::string> keyring_error;  // the store's text when it could not be read

  bool operator==(const NewsSettings&) const = default;
};

// The JSON forms the front end receives (camelCase members in declaration order).
const base::RecordForm<MarketDataSettings>& market_data_settings_form();
const base::RecordForm<ShopifyAppSettings>& shopify_app_settings_form();
const base::RecordForm<TradingViewRelaySettings>& tradingview_relay_settings_form();
const base::RecordForm<InstagramAppSettings>& instagram_app_settings_form();
const base::RecordForm<TikTokAppSettings>& tiktok_app_settings_form();
const base::RecordForm<NewsSettings>& news_settings_form();

std::expected<MarketDataSettings, db::DbError> load_market_data_settings(
    sqlite3* db, platform::SecretStore& secrets);
std::expected<ShopifyAppSettings, db::DbError> load_shopify_app_settings(
    sqlite3* db, platform::SecretStore& secrets);
std::expected<TradingViewRelaySettings, db::DbError> load_tradingview_relay_settings(
    sqlite3* db, platform::SecretStore& secrets);
std::expected<InstagramAppSettings, db::DbError> load_instagram_app_settings(
    sqlite3* db, platform::SecretStore& secrets);
std::expected<TikTokAppSettings, db::DbError> load_tiktok_app_settings(
    sqlite3* db, platform::SecretStore& secrets);
std::expected<NewsSettings, db::DbError> load_news_settings(sqlite3* db,
                                                            platform::SecretStore& secrets);

}  // namespace mirevast::settings
