#pragma once
// The history of a memory: one row of `memory_versions` per content or status event. A
// version goes with its memory when that is deleted.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <string_view>

#include "db/db_error.hpp"

namespace mirevast::memory {

// change_type is "created", "corrected" or "confirmed"; the table's check refuses others.
std::expected<void, db::DbError> insert_memory_version(sqlite3* db, std::int64_t memory_id,
                                                       std::string_view content,
                                                       std::string_view change_type);

}  // namespace mirevast::memory
