#pragma once
// Every version of a document, from any one of them: first towards newer versions to the
// newest, then back through the predecessors. A chain that loops back on itself, or a
// predecessor that is gone or another account's, ends the walk there; each version is listed
// once.

#include <sqlite3.h>

#include <expected>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "domains/documents/source_record.hpp"

namespace mirevast::documents {

// Newest first. Fails when the starting document cannot be read (row-not-found when the scope
// has no such id) or a successor query fails; a predecessor that cannot be read only ends the
// walk.
std::expected<std::vector<Source>, db::DbError> version_chain(sqlite3* db, std::string_view scope,
                                                              std::string_view id);

}  // namespace mirevast::documents
