#pragma once
// The one error of the TradingView bridge: what the relay answered or failed to answer, what
// is missing before it can be asked, why a connection was refused, or what failed underneath
// (the account, the credential store, the database).

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <type_traits>

#include "base/try.hpp"
#include "db/db_error.hpp"
#include "domains/account/account_error.hpp"
#include "domains/settings/settings_error.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::tradingview {

struct TradingViewError {
  enum class Kind {
    relay_network,         // detail: why no answer came (German)
    relay_http,            // status; detail: the request's context and the answer's body
    relay_invalid_answer,  // detail: what was wrong with a success answer (German)
    relay_configuration,   // detail: what is missing (German)
    relay_url_empty,
    relay_url_refused,  // not https, nor plain http to 127.0.0.1
    relay_unreachable,  // the health check before connecting
    relay_url_changed,  // the settings name another relay than the connection
    other_account_connected,
    account_switched,  // between the relay's answer and the local write
    no_admin_key,      // rotation: the shorter text
    no_integration,    // rotation without a connection
    no_connection,
    connection_replaced,  // disconnected or replaced while the relay was asked
    no_connection_secret,
    invalid_timeframe,
    account,      // account_cause
    settings,     // settings_cause: a connected account's id that cannot name a secret
    credentials,  // credential_cause
    database,     // detail: the engine's text, for the log
  };
  Kind kind;
  std::string detail = {};
  std::uint16_t status = 0;  // relay_http
  std::optional<account::AccountError> account_cause = {};
  std::optional<settings::SettingsError> settings_cause = {};
  std::optional<platform::CredentialStoreError> credential_cause = {};
};

using ErrorKind = TradingViewError::Kind;

TradingViewError tradingview_error(ErrorKind kind, std::string detail = {});
TradingViewError tradingview_error(const db::DbError& error);
TradingViewError tradingview_error(const platform::CredentialStoreError& error);
TradingViewError tradingview_error(account::AccountError error);
TradingViewError tradingview_error(settings::SettingsError error);

// A result of the store, the account, the settings or the credential store in the domain's
// terms.
inline constexpr auto from_result = base::result_in<TradingViewError>(
    [](auto error) { return tradingview_error(std::move(error)); });

template <typename T>
using TvResult = std::expected<T, TradingViewError>;

// English, for the log.
std::string describe(const TradingViewError& error);

// The user's German text of the bridge's own failures and the relay's; a failure underneath
// (account, settings, credentials, database) has its own domain's text instead.
std::string user_text(const TradingViewError& error);

}  // namespace mirevast::tradingview
