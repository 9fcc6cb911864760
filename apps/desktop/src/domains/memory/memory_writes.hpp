#pragma once
// New memories: a proposed one (a candidate, pending) or one the user asked for (confirmed).
// A text the scope already keeps, pending or confirmed, is not stored twice.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "db/db_error.hpp"
#include "domains/memory/memory_store.hpp"

namespace mirevast::memory {

// The oldest memory of the scope with the same text, blanks around it and the case of A to Z
// aside, that is not rejected.
std::expected<std::optional<std::int64_t>, db::DbError> find_same_memory(sqlite3* db,
                                                                         std::string_view scope,
                                                                         std::string_view content);

// The stored candidate, or the existing memory with the same text, left as it is.
std::expected<MemoryRecord, db::DbError> insert_memory_candidate(
    sqlite3* db, std::string_view scope, std::string_view kind, std::string_view content,
    std::string_view source, double confidence);

// As a candidate, but confirmed with confidence 1.0; runs in the caller's transaction.
std::expected<MemoryRecord, db::DbError> insert_confirmed_memory(sqlite3* db,
                                                                 std::string_view scope,
                                                                 std::string_view kind,
                                                                 std::string_view content,
                                                                 std::string_view source);

// insert_confirmed_memory in a transaction of its own: all of it stays, or nothing.
std::expected<MemoryRecord, db::DbError> write_confirmed_memory(sqlite3* db, std::string_view scope,
                                                                std::string_view kind,
                                                                std::string_view content,
                                                                std::string_view source);

}  // namespace mirevast::memory
