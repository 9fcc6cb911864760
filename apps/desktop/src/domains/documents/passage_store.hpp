#pragma once
// The SQL of a document's passages: add them, remove all of a document in its account. The
// full-text index follows these rows through the schema's triggers.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <span>
#include <string_view>

#include "db/db_error.hpp"
#include "domains/documents/extraction_outcome.hpp"

namespace mirevast::documents {

// Each stored as it comes: the ordinal unchanged, an absent page, heading or extractor as NULL.
// Many rows go in one statement: the full-text index writes what it has gathered at the end of
// every statement, so a row a statement would have it write tens of thousands of small pieces.
std::expected<void, db::DbError> insert_passages(sqlite3* db, std::string_view source_id,
                                                 std::span<const ExtractedPassage> passages);

// Removes nothing when the document is missing or belongs to another account.
std::expected<std::int64_t, db::DbError> delete_passages(sqlite3* db, std::string_view scope,
                                                         std::string_view source_id);

}  // namespace mirevast::documents
