#pragma once
// The history of a memory: one row of `memory_versions` per content or status event. A
// version goes with its memory when that is deleted, and has no owner of its own: it is read
// only through its memory's scope.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "db/db_error.hpp"

namespace mirevast::memory {

struct MemoryVersion {
  std::int64_t id = 0;
  std::int64_t memory_id = 0;
  std::string content;
  std::string change_type;
  std::string created_at;
};

// change_type is "created", "corrected" or "confirmed"; the table's check refuses others.
std::expected<void, db::DbError> insert_memory_version(sqlite3* db, std::int64_t memory_id,
                                                       std::string_view content,
                                                       std::string_view change_type);

// Oldest first; empty for an unknown memory and for another scope's.
std::expected<std::vector<MemoryVersion>, db::DbError> list_memory_history(sqlite3* db,
                                                                           std::int64_t memory_id,
                                                                           std::string_view scope);

// The history items: "id", "memoryId", "content", "changeType", "createdAt".
Json serialize_history_items(const std::vector<MemoryVersion>& versions);

}  // namespace mirevast::memory
