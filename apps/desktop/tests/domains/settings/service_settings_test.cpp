// The outside services' sections: stored texts from the table, and for each secret only
// whether the credential store holds it.

#include "domains/settings/service_settings.hpp"

#include <gtest/gtest.h>

#include "db/settings_store.hpp"
#include "domains/settings/credentials.hpp"
#include "platform/credential_error_text.hpp"
#include "support/memory_secret_store.hpp"
#include "support/test_database.hpp"

namespace mirevast::settings {
namespace {

using platform::MemorySecretStore;
using platform::SecretText;
using testing::migrated_template;
using testing::TestDatabase;

class ServiceSettingsTest : public ::testing::Test {
 protected:
  void put(std::string_view key, std::string_view value) {
    ASSERT_TRUE(db::put_setting(db.handle(), key, value));
  }
  void keep_secret(std::string_view name) {
    ASSERT_TRUE(settings::store_provider_api_key(secrets, name, SecretText("geheim-1234")));
  }
  template <typename S>
  S loaded(const std::expected<S, db::DbError>& section) {
    EXPECT_TRUE(section) << section.error().message;
    return section.value_or(S{});
  }

  TestDatabase db{migrated_template()};
  MemorySecretStore secrets;
};

TEST_F(ServiceSettingsTest, AnEmptyTableAndStoreGiveTheDefaults) {
  EXPECT_EQ(loaded(load_market_data_settings(db.handle(), secrets)),
            (MarketDataSettings{MarketDataMode::estimated, std::nullopt, false, std::nullopt}));
  EXPECT_EQ(loaded(load_shopify_app_settings(db.handle(), secrets)),
            (ShopifyAppSettings{"", "", false, std::nullopt}));
  EXPECT_EQ(loaded(load_tradingview_relay_settings(db.handle(), secrets)),
            (TradingViewRelaySettings{"", "", false, false, std::nullopt}));
  EXPECT_EQ(loaded(load_instagram_app_settings(db.handle(), secrets)),
            (InstagramAppSettings{"", false, std::nullopt}));
  EXPECT_EQ(loaded(load_tiktok_app_settings(db.handle(), secrets)),
            (TikTokAppSettings{"", false, std::nullopt}));
  EXPECT_EQ(loaded(load_news_settings(db.handle(), secrets)),
            (NewsSettings{std::nullopt, false, std::nullopt}));
}

TEST_F(ServiceSettingsTest, MarketDataModeIsRealOnlyForLowerCaseReal) {
  for (auto [text, mode] :
       {std::pair{"real", MarketDataMode::real}, std::pair{"Real", MarketDataMode::estimated},
        std::pair{"estimated", MarketDataMode::estimated}}) {
    put("market_data_mode", text);
    EXPECT_EQ(loaded(load_market_data_settings(db.handle(), secrets)).mode, mode) << text;
  }
}

TEST_F(ServiceSettingsTest, ProviderKeysAreLookedUpUnderTheStoredProviderId) {
  keep_secret("news_finnhub");
  keep_secret("market_data_");  // must not be found for an empty provider id
  put("news_provider_id", "finnhub");
  put("market_data_provider_id", "");
  EXPECT_EQ(loaded(load_news_settings(db.handle(), secrets)),
            (NewsSettings{"finnhub", true, std::nullopt}));
  EXPECT_EQ(loaded(load_market_data_settings(db.handle(), secrets)),
            (MarketDataSettings{MarketDataMode::estimated, std::nullopt, false, std::nullopt}));

  put("news_provider_id", "Finnhub");
  EXPECT_FALSE(loaded(load_news_settings(db.handle(), secrets)).has_api_key);
}

TEST_F(ServiceSettingsTest, AFailingStoreReadsAsNotStoredAndTheJsonHoldsNoSecret) {
  keep_secret("shopify_client_secret");
  put("shopify_client_id", "client-7");
  ShopifyAppSettings shop = loaded(load_shopify_app_settings(db.handle(), secrets));
  EXPECT_EQ(shop, (ShopifyAppSettings{"", "client-7", true, std::nullopt}));
  EXPECT_EQ(
      base::record_json(shopify_app_settings_form(), shop).dump(),
      R"({"shopDomain":"","clientId":"client-7","hasClientSecret":true,"keyringError":null})");

  secrets.set_available(false);
  const ShopifyAppSettings away = loaded(load_shopify_app_settings(db.handle(), secrets));
  EXPECT_FALSE(away.has_client_secret);
  EXPECT_EQ(away.keyring_error, platform::kCredentialUnreachableText);
  put("news_provider_id", "finnhub");
  EXPECT_FALSE(loaded(load_news_settings(db.handle(), secrets)).has_api_key);
}

TEST_F(ServiceSettingsTest, TheRelayFlagsAreLookedUpEachOnItsOwn) {
  keep_secret("tradingview_secret");
  put("tradingview_relay_base_url", "https://relay.example");
  EXPECT_EQ(loaded(load_tradingview_relay_settings(db.handle(), secrets)),
            (TradingViewRelaySettings{"https://relay.example", "", false, true, std::nullopt}));
}

}  // namespace
}  // namespace mirevast::settings
