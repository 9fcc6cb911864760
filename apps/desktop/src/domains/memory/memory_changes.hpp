#pragma once
// Changes to one kept memory: its validation status and its content. Each reads and writes in
// one immediate transaction, so a second writer waits instead of failing, and every change
// leaves a version.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <string_view>

#include "db/db_error.hpp"
#include "domains/memory/memory_store.hpp"

namespace mirevast::memory {

// The memory after the change; row-not-found when the scope holds no such memory. A status
// outside the three allowed fails on the table's check.
std::expected<MemoryRecord, db::DbError> set_memory_status(sqlite3* db, std::int64_t id,
                                                           std::string_view scope,
                                                           std::string_view status);

// New content with its sensitivity judged again, so that an account number added later is
// marked; writes the version "corrected".
std::expected<MemoryRecord, db::DbError> edit_memory_content(sqlite3* db, std::int64_t id,
                                                             std::string_view scope,
                                                             std::string_view content);

}  // namespace mirevast::memory
