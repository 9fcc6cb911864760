#pragma once
// Replacing a memory by a correction: a new confirmed memory that points to the one it
// replaces. The correction always goes to the newest memory of the chain, so a chain never
// branches and can still be deleted as a whole.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <string_view>

#include "db/db_error.hpp"
#include "domains/memory/memory_store.hpp"

namespace mirevast::memory {

// The new memory. It takes the kind of the memory it replaces and a sensitivity judged from
// the new content; the replaced memory's history ends with "superseded by memory #<new id>".
// Row-not-found, with nothing written, when the scope holds no memory with that id.
std::expected<MemoryRecord, db::DbError> supersede_memory_row(sqlite3* db, std::string_view scope,
                                                              std::string_view content,
                                                              std::string_view source,
                                                              std::int64_t superseded_id);

}  // namespace mirevast::memory
