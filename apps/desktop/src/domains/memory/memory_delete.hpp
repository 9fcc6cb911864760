#pragma once
// Deleting a memory with the chain of memories it replaced, newest first, each taking its
// versions with it. The chain stops before a predecessor that another memory outside it also
// replaced, so that memory keeps what it points to.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <string_view>

#include "db/db_error.hpp"

namespace mirevast::memory {

// In the caller's open transaction. True when no memory has this id, false once deleted;
// row-not-found for another scope's memory. A memory that a newer one still replaces fails
// on the foreign key.
std::expected<bool, db::DbError> delete_memory_row(sqlite3* db, std::int64_t id,
                                                   std::string_view scope);

// delete_memory_row in an immediate transaction of its own; an unknown id is row-not-found.
std::expected<void, db::DbError> delete_memory_chain(sqlite3* db, std::int64_t id,
                                                     std::string_view scope);

}  // namespace mirevast::memory
