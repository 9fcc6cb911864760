#pragma once
// One settings section read through the application's pool for the voice system, which goes on
// with the section's defaults whenever it cannot be read: none then, the caller decides.

#include <optional>
#include <type_traits>

#include "db/pool.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::voice {

template <typename Load>
auto load_stored(runtime::AppState& state, Load load)
    -> std::optional<typename std::invoke_result_t<Load, sqlite3*>::value_type> {
  if (!state.pool) {
    return std::nullopt;
  }
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::nullopt;
  }
  auto loaded = load(connection->get());
  if (!loaded) {
    return std::nullopt;
  }
  return std::move(*loaded);
}

}  // namespace mirevast::voice
