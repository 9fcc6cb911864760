#pragma once
// The two statements that show only current documents: the list of an account's documents and
// the full-text search of their passages. A version that a newer version of the same account
// supersedes is neither listed nor searched. Each text is built once and then kept.

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace mirevast::documents {

// The condition on `s` that keeps current documents; one placeholder, the scope.
const std::string& latest_versions_filter();

// Every current document of the scope, newest arrival first. Placeholders: scope, scope.
const std::string& list_sources_sql();

// The weight of a match in the passage text, in the file name with heading, and in the owner
// column.
inline constexpr std::array<double, 3> kPassageWeights = {10.0, 4.0, 0.0};

// The best passages matching an FTS5 expression made by account_match or visible_match, by bm25
// with kPassageWeights (passage_rank), best first. Placeholders:
// ?1 the match expression, ?2 the row limit, ?3 the rows of the index holding each phrase of
// the expression (a blob for passage_rank) or NULL. Rows read with read_passage_hit.
const std::string& search_passages_sql();

// The same columns of one passage; placeholder: its id.
const std::string& passage_hit_sql();

// The FTS5 expression of the scope's rows of the search index that a search may show (current
// documents in a searchable state), and of those among them that match `expression`. The
// account and what may be shown are a token of the index, so the filter never reads a stored
// row.
std::string account_match(std::string_view scope);
std::string account_match(std::string_view scope, std::string_view expression);

// `expression` matched in the text or the file name and heading only. Without this a phrase
// may also match the owner column, which holds nothing but an owner token.
std::string in_text_columns(std::string_view expression);

// Whether `token` is an owner token of one of `scopes`, as the index's tokenizer makes it.
bool is_owner_token(std::string_view token, std::span<const std::string> scopes);

// The same rows told apart by what they are not: rows of no other owner token of the index,
// neither the account's passages that may not be shown nor any of `other_scopes`. Where those
// are the fewer rows, this is the cheaper filter: a phrase of the account's own, which nearly
// every row holds, is walked whole by every search, the others only as far as they reach.
// The expression's phrases are its own first, then 1 + 2 * other_scopes.size() owner tokens.
std::string visible_match(std::string_view scope, std::span<const std::string> other_scopes,
                          std::string_view expression);

// The same over every row of the scope, whatever its document's state or version.
std::string account_rows_match(std::string_view scope);
std::string account_rows_match(std::string_view scope, std::string_view expression);

}  // namespace mirevast::documents
