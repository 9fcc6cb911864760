/*
 * Supplies what the local networking commands need before touching data: the account scope,
 * permission to write and a database connection, with failures turned into networking errors.
 */
#include "domains/networking/networking_access.hpp"

#include "base/try.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/account/local_write_block.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::networking {

std::expected<std::string, NetworkingError> reading_scope(runtime::AppState& state) {
  return from_result(account::session_account_scope(state));
}

std::expected<void, NetworkingError> allow_local_write(runtime::AppState& state) {
  // A value here is the refusal itself; an empty result means the write may go on.
  if (auto blocked =
          account::block_local_business_write(state.pool, kNetworkingDomain, state.runtime_mode)) {
    return std::unexpected(networking_error(std::move(*blocked)));
  }
  return {};
}

std::expected<std::string, NetworkingError> writing_scope(runtime::AppState& state) {
  // The scope comes first, so a failure to get it returns before the write check runs.
  MIREVAST_TRY(std::string scope, reading_scope(state));
  MIREVAST_TRY(allow_local_write(state));
  return scope;
}

std::expected<db::PooledConnection, NetworkingError> connection_of(runtime::AppState& state) {
  return from_result(state.pool->acquire());
}

}  // namespace mirevast::networking
