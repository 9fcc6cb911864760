#include "domains/trading/market_data_settings_commands.hpp"

#include <sqlite3.h>

#include <optional>
#include <string>

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "commands/args.hpp"
#include "commands/secret_args.hpp"
#include "commands/secret_store_arg.hpp"
#include "commands/with_connection.hpp"
#include "db/settings_store.hpp"
#include "domains/settings/credentials.hpp"
#include "domains/settings/service_settings.hpp"
#include "domains/trading/trading_error_commands.hpp"

namespace mirevast::trading {

namespace {

constexpr auto kOwner = commands::Subsystem::trading;

commands::Arg<void> put(const commands::Call& call, std::string_view key, std::string_view value) {
  return commands::with_connection(call,
                                   [&](sqlite3* db) { return db::put_setting(db, key, value); });
}

commands::Outcome get_market_data_settings(commands::Call& call) {
  MIREVAST_TRY(platform::SecretStore* const store, commands::secret_store(call));
  MIREVAST_TRY(const settings::MarketDataSettings section,
               commands::with_connection(call, [&](sqlite3* db) {
                 return settings::load_market_data_settings(db, *store);
               }));
  return base::record_json(settings::market_data_settings_form(), section);
}

// Mode and provider rows are written one after the other; a failure leaves the earlier one
// written. The key is stored only with a provider and when it is more than blanks, exactly as
// sent; no save ever removes one.
commands::Outcome save_market_data_settings(commands::Call& call) {
  // Out of the arguments first, so that no refusal below leaves the key behind in the call.
  auto api_key = commands::take_optional_secret_text(call, "apiKey");
  MIREVAST_TRY(const std::string mode, commands::required_text(call, "mode"));
  MIREVAST_TRY(const std::optional<std::string> provider_id,
               commands::optional_text(call, "providerId"));
  if (!api_key) {
    return std::unexpected(api_key.error());
  }
  if (mode != "real" && mode != "estimated") {
    return std::unexpected(to_failure(TradingError{TradingError::Kind::invalid_mode, {}}));
  }
  MIREVAST_TRY(put(call, "market_data_mode", mode));
  MIREVAST_TRY(put(call, "market_data_provider_id", provider_id.value_or("")));
  if (!provider_id || !*api_key || base::trim_white_space((*api_key)->view()).empty()) {
    return Json(nullptr);  // an earlier key of this provider stays
  }
  MIREVAST_TRY(platform::SecretStore* const store, commands::secret_store(call));
  auto stored = settings::store_provider_api_key(*store, "market_data_" + *provider_id, **api_key);
  (*api_key)->wipe();
  MIREVAST_TRY(stored);
  return Json(nullptr);
}

}  // namespace

void register_market_data_settings_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  registry.add({"get_market_data_settings", Kind::async, kOwner, false, get_market_data_settings});
  registry.add(
      {"save_market_data_settings", Kind::async, kOwner, false, save_market_data_settings});
}

}  // namespace mirevast::trading
