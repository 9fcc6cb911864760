#pragma once
// One storage function of this domain on a connection of the pool, borrowed for it and given
// back at once; the database's failure becomes the domain's.

#include <sqlite3.h>

#include <expected>
#include <type_traits>

#include "db/pool.hpp"
#include "domains/automation/automation_error.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::automation {

template <typename Work>
auto on_connection(runtime::AppState& state, Work work)
    -> std::expected<typename std::invoke_result_t<Work, sqlite3*>::value_type, AutomationError> {
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::unexpected(automation_error(connection.error()));
  }
  auto result = work(connection->get());
  if (!result) {
    return std::unexpected(automation_error(result.error()));
  }
  if constexpr (std::is_void_v<typename decltype(result)::value_type>) {
    return {};
  } else {
    return std::move(*result);
  }
}

}  // namespace mirevast::automation
