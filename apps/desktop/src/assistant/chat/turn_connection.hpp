#pragma once
// Runs one storage step of a chat turn on a connection of the application's pool, borrowed for
// it and given back at once, so that no connection is held while the model answers. Its
// failure comes back in the chat's terms.

#include <sqlite3.h>

#include <expected>
#include <type_traits>

#include "assistant/chat/chat_error.hpp"
#include "db/pool.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::chat {

template <typename Work>
auto with_turn_connection(const runtime::AppState& state, Work work)
    -> std::expected<typename std::invoke_result_t<Work, sqlite3*>::value_type, ChatError> {
  if (!state.pool) {
    return std::unexpected(
        ChatError{ChatError::Kind::database, "no database pool in the application state"});
  }
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::unexpected(chat_error(connection.error()));
  }
  return in_chat_terms(work(connection->get()));
}

}  // namespace mirevast::chat
