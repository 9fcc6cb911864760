#pragma once
// Which current document of an account mentions which other by its title: each title (see
// title_phrase.hpp) is searched in the passages and file names of the other documents. A title
// found in more than a quarter of the examined documents is too common to be a reference and
// adds nothing. Only the 400 most recently received documents' titles are searched.

#include <sqlite3.h>

#include <cstddef>
#include <expected>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "domains/documents/source_error.hpp"
#include "domains/documents/source_record.hpp"

namespace mirevast::documents {

inline constexpr std::size_t kMostExaminedTitles = 400;

struct DocumentMentions {
  std::vector<DocumentLink> links;    // sorted by from, then to; each once
  std::size_t searchable_titles = 0;  // searched and distinctive enough to count
  std::size_t documents = 0;          // every current document, also beyond the examined
  bool partial = false;               // more than 400 current documents
};

// {"links", "searchableTitles", "documents", "partial"} in this order.
Json document_mentions_json(const DocumentMentions& mentions);

// Up to 401 statements one after another, without a transaction; the first failure ends it.
std::expected<DocumentMentions, SourceError> find_document_mentions(sqlite3* db,
                                                                    std::string_view scope);

}  // namespace mirevast::documents
