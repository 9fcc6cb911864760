#pragma once
// Where the user's relay runs and the key it accepts for administration: the base URL in the
// settings table (one value for the device, always stored normalised), the admin key in the
// credential store, never in the database. And what the front end reads back: the settings with
// flags instead of secrets, the account's connection, and the bridge's status.

#include <optional>
#include <string_view>

#include "domains/settings/service_settings.hpp"
#include "domains/tradingview/freshness.hpp"
#include "domains/tradingview/tradingview_error.hpp"
#include "domains/tradingview/tradingview_records.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::tradingview {

inline constexpr std::string_view kAdminKeyName = "tradingview_admin_key";
inline constexpr std::string_view kRelayUrlSetting = "tradingview_relay_base_url";
inline constexpr std::string_view kIntegrationSetting = "tradingview_integration_id";

// Stores the normalised URL, then the key unless it is absent or blank (the stored key then
// stays; this never deletes it). A key that cannot be stored leaves the URL stored.
TvResult<void> save_relay_settings(runtime::AppState& state, std::string_view relay_base_url,
                                   const std::optional<platform::SecretText>& admin_key);

TvResult<settings::TradingViewRelaySettings> load_relay_settings(runtime::AppState& state);

TvResult<std::optional<TradingViewConnection>> account_connection(runtime::AppState& state);

TvResult<TradingViewStatus> bridge_status(runtime::AppState& state, Now now);

}  // namespace mirevast::tradingview
