#pragma once
// One passage of one document, whole, with its document's data: how a search hit or an excerpt
// that the chat context had to shorten is read completely.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "db/db_error.hpp"
#include "domains/documents/source_record.hpp"

namespace mirevast::documents {

// None when the account has no such passage: a missing ordinal, a missing document and another
// account's document read alike. Neither the document's state nor its version matters, so an
// older version's passage is still found by its id.
std::expected<std::optional<PassageHit>, db::DbError> get_passage(sqlite3* db,
                                                                  std::string_view scope,
                                                                  std::string_view source_id,
                                                                  std::int64_t ordinal);

}  // namespace mirevast::documents
