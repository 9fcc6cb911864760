#pragma once
// A command's statements as one unit: they run inside BEGIN IMMEDIATE … COMMIT, so a status and
// its score, or a draft and the checks it rests on, are never seen or left half done. The work
// may refuse in the domain's terms; a refusal rolls back like any failure.

#include <sqlite3.h>

#include <expected>
#include <optional>
#include <type_traits>

#include "db/immediate_transaction.hpp"
#include "domains/networking/networking_error.hpp"

namespace mirevast::networking {

template <typename Work>
auto in_transaction(sqlite3* db, Work work)
    -> std::expected<typename std::invoke_result_t<Work>::value_type, NetworkingError> {
  using Value = typename std::invoke_result_t<Work>::value_type;
  std::optional<Value> value;
  std::optional<NetworkingError> refused;
  auto committed = db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    auto done = work();
    if (!done) {
      refused = std::move(done).error();
      return std::unexpected(db::DbError{db::DbErrorKind::engine, SQLITE_ABORT, "refused"});
    }
    value = std::move(*done);
    return {};
  });
  if (refused) {
    return std::unexpected(std::move(*refused));
  }
  if (!committed) {
    return std::unexpected(networking_error(committed.error()));
  }
  return std::move(*value);
}

}  // namespace mirevast::networking
