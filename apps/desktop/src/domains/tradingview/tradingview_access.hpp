#pragma once
// How every bridge operation reaches what it stands on: the account scope of the request, a
// connection of the database pool for its statements, and the credential store.

#include <sqlite3.h>

#include <string>
#include <type_traits>

#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/tradingview/tradingview_error.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::tradingview {

// Resolved afresh on every call, so a sign-in to another account between two calls shows.
TvResult<std::string> account_scope(runtime::AppState& state);

TvResult<db::PooledConnection> connection_of(runtime::AppState& state);

TvResult<platform::SecretStore*> secrets_of(runtime::AppState& state);

// One storage function on a connection borrowed for it alone.
template <typename Work>
auto with_database(runtime::AppState& state, Work work)
    -> TvResult<typename std::invoke_result_t<Work, sqlite3*>::value_type> {
  MIREVAST_TRY(auto connection, connection_of(state));
  return from_result(work(connection.get()));
}

}  // namespace mirevast::tradingview
