#pragma once
// Runs one storage function on a connection of the application's pool, borrowed for it and
// given back at once. A failure of the storage function reaches the front end through its
// to_failure (a database error as the shared database text).

#include <sqlite3.h>

#include <type_traits>

#include "base/try.hpp"
#include "commands/args.hpp"
#include "db/pool.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::commands {

Arg<db::Pool*> database_pool(const Call& call);

template <typename Work>
auto with_connection(const Call& call, Work work)
    -> Arg<typename std::invoke_result_t<Work, sqlite3*>::value_type> {
  MIREVAST_TRY(db::Pool* const pool, database_pool(call));
  MIREVAST_TRY(auto connection, pool->acquire());
  auto result = work(connection.get());
  if (!result) {
    return std::unexpected(Failure(result.error()));
  }
  if constexpr (std::is_void_v<typename decltype(result)::value_type>) {
    return {};
  } else {
    return std::move(*result);
  }
}

}  // namespace mirevast::commands
