/*
 * Keeps only the message of a storage error as the detail, and words either kind as one line; the
 * cloud-linked line leaves the detail out.
 */
#include "domains/memory/memory_error.hpp"

namespace mirevast::memory {

MemoryError memory_error(const db::DbError& error) {
  return {MemoryError::Kind::database, error.message};
}

std::string describe(const MemoryError& error) {
  if (error.kind == MemoryError::Kind::database) {
    return "memory: database: " + error.detail;
  }
  return "memory: the memory mirrors a cloud memory and is not changed on this device";
}

}  // namespace mirevast::memory
