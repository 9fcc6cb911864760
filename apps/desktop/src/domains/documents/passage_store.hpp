#pragma once
// The SQL of a document's passages: add one, remove all of a document in its account. The full-text
// index follows these rows through the schema's triggers.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <string_view>

#include "db/db_error.hpp"
#include "domains/documents/extraction_outcome.hpp"

namespace mirevast::documents {

// Stored as it comes: the ordinal unchanged, an absent page, heading or extractor as NULL.
// Returns the rows changed.
std::expected<std::int64_t, db::DbError> insert_passage(sqlite3* db, std::string_view source_id,
                                                        const ExtractedPassage& passage);

// Removes nothing when the document is missing or belongs to another account.
std::expected<std::int64_t, db::DbError> delete_passages(sqlite3* db, std::string_view scope,
                                                         std::string_view source_id);

}  // namespace mirevast::documents
