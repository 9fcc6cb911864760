/*
 * Finds the pool for with_connection; state without a pool becomes an engine error with
 * SQLITE_MISUSE, and the pointer returned stays owned by the state.
 */
#include "commands/with_connection.hpp"

namespace mirevast::commands {

Arg<db::Pool*> database_pool(const Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, require_state(call));
  if (!state->pool) {
    return std::unexpected(Failure(db::DbError{db::DbErrorKind::engine, SQLITE_MISUSE,
                                               "no database pool in the application state"}));
  }
  return state->pool.get();
}

}  // namespace mirevast::commands
