#pragma once
// How every social operation reaches what it stands on: the account scope of the request, a
// connection of the database pool for one storage function, and the credential store.

#include <sqlite3.h>

#include <string>
#include <type_traits>

#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/social/social_error.hpp"
#include "platform/secret_store.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::social {

// Resolved afresh on every call, so a sign-in to another account between two calls shows.
SocialResult<std::string> account_scope(runtime::AppState& state);

SocialResult<platform::SecretStore*> secrets_of(runtime::AppState& state);

template <typename Work>
auto with_database(runtime::AppState& state, Work work)
    -> SocialResult<typename std::invoke_result_t<Work, sqlite3*>::value_type> {
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  return from_result(work(connection.get()));
}

}  // namespace mirevast::social
