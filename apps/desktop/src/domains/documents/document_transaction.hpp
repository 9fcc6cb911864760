#pragma once
// One immediate transaction over one document of an account: the document's existence in the
// scope is checked inside it before the work runs, so every writer of passages and state
// refuses another account's document the same way and rolls back as a whole. The passages it
// wrote or removed are counted for the search after the commit.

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

// Counts the passages queued for the search, batch by batch, once their writer has committed. The
// document is stored either way: a count that fails is logged and waits in the queue for the
// next writer or start, and the search counts through the index meanwhile.
void count_search_words_after_commit(sqlite3* db);

}  // namespace mirevast::documents
