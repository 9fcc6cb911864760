/*
 * Turns the results of the account, pool and credential store layers into TvResult, so that
 * callers can pass each error on with MIREVAST_TRY.
 */
#include "domains/tradingview/tradingview_access.hpp"

#include "domains/account/account_scope.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::tradingview {

TvResult<std::string> account_scope(runtime::AppState& state) {
  return from_result(account::session_account_scope(state));
}

TvResult<db::PooledConnection> connection_of(runtime::AppState& state) {
  return from_result(state.pool->acquire());
}

TvResult<platform::SecretStore*> secrets_of(runtime::AppState& state) {
  if (!state.secrets) {
    return std::unexpected(tradingview_error(
        platform::CredentialStoreError{platform::CredentialStoreError::Kind::unavailable,
                                       "no credential store in the application state"}));
  }
  // The pointer is only lent: state.secrets remains the owner, and callers must not delete it.
  return state.secrets.get();
}

}  // namespace mirevast::tradingview
