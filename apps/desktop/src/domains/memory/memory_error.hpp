#pragma once
// The one error of the user's changes to the local memories: a change this device must not
// make, or what failed underneath. The hosted memory service has its own (cloud_memory_error).

#include <expected>
#include <string>
#include <type_traits>

#include "db/db_error.hpp"

namespace mirevast::memory {

struct MemoryError {
  enum class Kind {
    cloud_linked,  // the memory mirrors a cloud memory, whose next import would undo the change
    database,      // detail: the engine's text, for the log
  };
  Kind kind;
  std::string detail;
};

MemoryError memory_error(const db::DbError& error);

// A storage result in the domain's terms.
template <typename T>
std::expected<T, MemoryError> from_store(std::expected<T, db::DbError> result) {
  if (!result) {
    return std::unexpected(memory_error(result.error()));
  }
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

std::string describe(const MemoryError& error);

}  // namespace mirevast::memory
