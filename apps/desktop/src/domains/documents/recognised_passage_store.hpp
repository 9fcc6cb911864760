#pragma once
// Storing the text recognised on the pictures of some pages of a PDF between the passages its
// text layer gave: the pages read replace what those pages held, every passage is renumbered in
// page order, and state, extractor and note follow, all in one transaction.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "domains/documents/extraction_outcome.hpp"
#include "domains/documents/source_error.hpp"

namespace mirevast::documents {

// The distinct pages of the document's passages, ascending. No scope: the caller has read the
// document in its scope.
std::expected<std::vector<std::int64_t>, db::DbError> pages_with_passages(
    sqlite3* db, std::string_view source_id);

// The new passages take the place of whatever their pages held (all passages when none carries
// a page); afterwards the ordinals run from 0 in page order, passages without page first. The
// document becomes partially extracted when pages stay unread, else extracted; its extractor
// says whether text-layer passages remain beside the recognised ones.
std::expected<void, SourceError> save_recognised_passages(
    sqlite3* db, std::string_view scope, std::string_view source_id,
    const std::vector<ExtractedPassage>& passages, bool pages_unread, std::string_view note);

}  // namespace mirevast::documents
