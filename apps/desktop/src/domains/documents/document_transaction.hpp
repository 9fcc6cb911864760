#pragma once
// One immediate transaction over one document of an account: the document's existence in the
// scope is checked inside it before the work runs, so every writer of passages and state
// refuses another account's document the same way and rolls back as a whole.

#include <sqlite3.h>

#include <expected>
#include <functional>
#include <string_view>

#include "db/db_error.hpp"
#include "domains/documents/source_error.hpp"

namespace mirevast::documents {

// NotInAccount when the scope has no such document; any failure rolls everything back.
std::expected<void, SourceError> in_document_transaction(
    sqlite3* db, std::string_view scope, std::string_view source_id,
    const std::function<std::expected<void, db::DbError>()>& work);

}  // namespace mirevast::documents
