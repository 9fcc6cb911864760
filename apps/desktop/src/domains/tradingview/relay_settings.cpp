/*
 * Writes and reads the relay's address and admin key, and derives the bridge's status from them
 * and the account's connection row. The address goes through the database and the key through the
 * credential store, so saving both is two separate writes.
 */
#include "domains/tradingview/relay_settings.hpp"

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "db/settings_store.hpp"
#include "domains/settings/credentials.hpp"
#include "domains/tradingview/relay_url.hpp"
#include "domains/tradingview/tradingview_access.hpp"
#include "domains/tradingview/tradingview_store.hpp"

namespace mirevast::tradingview {

TvResult<void> save_relay_settings(runtime::AppState& state, std::string_view relay_base_url,
                                   const std::optional<platform::SecretText>& admin_key) {
  // Normalising comes first, so a refused address changes neither the database nor the key.
  MIREVAST_TRY(const std::string url, normalize_relay_url(relay_base_url));
  MIREVAST_TRY(with_database(
      state, [&](sqlite3* db) { return db::put_setting(db, kRelayUrlSetting, url); }));
  // Trimming only decides whether the key is blank; the key is passed on with its surrounding
  // spaces.
  if (!admin_key || base::trim_white_space(admin_key->view()).empty()) {
    return {};
  }
  MIREVAST_TRY(platform::SecretStore* const store, secrets_of(state));
  return from_result(settings::store_provider_api_key(*store, kAdminKeyName, *admin_key));
}

// Needs the credential store even for the address alone: if the store cannot be opened, nothing is
// loaded.
TvResult<settings::TradingViewRelaySettings> load_relay_settings(runtime::AppState& state) {
  MIREVAST_TRY(platform::SecretStore* const store, secrets_of(state));
  return with_database(
      state, [&](sqlite3* db) { return settings::load_tradingview_relay_settings(db, *store); });
}

TvResult<std::optional<TradingViewConnection>> account_connection(runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, account_scope(state));
  return with_database(state, [&](sqlite3* db) { return find_connection(db, scope); });
}

// A missing connection is passed on as an empty optional, not reported as an error.
TvResult<TradingViewStatus> bridge_status(runtime::AppState& state, Now now) {
  MIREVAST_TRY(const std::string scope, account_scope(state));
  MIREVAST_TRY(const auto relay, load_relay_settings(state));
  MIREVAST_TRY(const auto connection,
               with_database(state, [&](sqlite3* db) { return find_connection(db, scope); }));
  return derive_bridge_status(relay, connection, now);
}

}  // namespace mirevast::tradingview
