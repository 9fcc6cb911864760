#pragma once
// Runs one storage step of a chat turn on a connection of the application's pool, borrowed for
// it and given back at once, so that no connection is held while the model answers. Its
// failure comes back in the chat's terms. A step whose writes belong together runs them in one
// commit (in_turn_transaction): the turn waits for the disk once per step, not per write.

#include <sqlite3.h>

#include <expected>
#include <optional>
#include <type_traits>

#include "assistant/chat/chat_error.hpp"
#include "db/immediate_transaction.hpp"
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

// The work in one immediate transaction: its own failure rolls everything back and is what the
// caller gets; a failed commit comes back as a database error.
template <typename Work>
auto in_turn_transaction(sqlite3* db, Work work) -> std::invoke_result_t<Work> {
  std::optional<std::invoke_result_t<Work>> result;
  const auto committed =
      db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
        result.emplace(work());
        if (!*result) {
          return std::unexpected(
              db::DbError{db::DbErrorKind::engine, SQLITE_ERROR, describe(result->error())});
        }
        return {};
      });
  if (!result || (*result && !committed)) {
    return std::unexpected(chat_error(committed.error()));
  }
  return std::move(*result);
}

}  // namespace mirevast::chat
