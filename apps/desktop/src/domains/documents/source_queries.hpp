#pragma once
// The two statements that show only current documents: the list of an account's documents and
// the full-text search of their passages. A version that a newer version of the same account
// supersedes is neither listed nor searched. Each text is built once and then kept.

#include <string>
#include <string_view>

namespace mirevast::documents {

// The condition on `s` that keeps current documents; one placeholder, the scope.
const std::string& latest_versions_filter();

// Every current document of the scope, newest arrival first. Placeholders: scope, scope.
const std::string& list_sources_sql();

// Passages of current documents in a searchable state matching an FTS5 expression made by
// account_match, best first by bm25 with the passage text weighted 10.0 and file name with
// heading 4.0. Placeholders: match expression, scope, row limit. Rows read with
// read_passage_hit.
const std::string& search_passages_sql();

// The FTS5 expression of the scope's rows of the search index, and of those among them that
// match `expression` in their text or file name and heading. The account is a token of the
// index, so the filter never reads a stored row.
std::string account_match(std::string_view scope);
std::string account_match(std::string_view scope, std::string_view expression);

}  // namespace mirevast::documents
