#pragma once
// Where a confirmed learning was written: "memory:<id>" for a memory the confirmation created,
// "adopted:memory:<id>" for one the owner already kept with the same text. Only a created
// memory is the learning's own, so only that one goes when the learning is refused or
// replaced; an adopted one stays the owner's.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "db/db_error.hpp"

namespace mirevast::learning {

std::string memory_receipt(std::int64_t memory_id);
std::string adopted_memory_receipt(std::int64_t memory_id);

// The id of a created memory: "memory:" and a signed 64-bit decimal, nothing else.
std::optional<std::int64_t> parse_memory_receipt(const std::optional<std::string>& receipt);

// In the caller's transaction. Newer memories that replace it are cut loose first (their link
// back goes), since a memory something still points to cannot be deleted. A memory that is
// gone already is no failure; one of another scope is.
std::expected<void, db::DbError> delete_promoted_memory(sqlite3* db, std::string_view scope,
                                                        std::int64_t memory_id);

}  // namespace mirevast::learning
