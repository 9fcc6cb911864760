#pragma once
// Passage search: a question in the user's words answered with the passages of the account's
// current, readable documents that hold all its usable terms, best match first, together with
// how the answer came about. Before searching, each term is counted in the account's index: a
// term that every passage holds says nothing and is dropped, a meaningful term of four or more
// characters of which no passage holds anything that may be a form, spelling or compound of it
// is reported as unknown (so the assistant can say that something is not in the documents; while
// the word counts are not current nothing is) and the other terms are searched without it, and a
// search that finds nothing is narrowed to the rarest terms, the words without meaning first.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "domains/documents/source_error.hpp"
#include "domains/documents/source_record.hpp"

namespace mirevast::documents {

struct PassageSearch {
  std::vector<PassageHit> hits;      // best first
  std::vector<std::string> terms;    // searched with, rarest first
  bool narrowed = false;             // found with fewer terms than were usable
  std::vector<std::string> unknown;  // in no passage of the account in any form, question order
};

// {"hits", "terms", "narrowed", "unknown"} in this order.
Json passage_search_json(const PassageSearch& search);

// At most `limit` hits that match every term, from current documents in a searchable state,
// ranked by bm25 with a match in the text weighing 10 and one in the file name or heading 4.
// No terms: no hits, and nothing runs.
std::expected<std::vector<PassageHit>, SourceError> search_passages(
    sqlite3* db, std::string_view scope, const std::vector<std::string>& terms, std::int64_t limit);

// The index rows of the account that match the term, whatever their document's state or
// version.
std::expected<std::int64_t, SourceError> count_term_matches(sqlite3* db, std::string_view scope,
                                                            std::string_view term);

// The statements run one after another on the connection, without a transaction but for the
// one read in which a search answered from the kept postings ranks and reads its hits; the
// first failure ends the search and nothing found so far is returned. The plain words (the
// lower-case words of the assistant's and the user's names, in a chat turn) count as words
// without meaning: a question of such words alone searches nothing.
std::expected<PassageSearch, SourceError> find_passages(
    sqlite3* db, std::string_view scope, std::string_view question, std::int64_t limit,
    std::span<const std::string> plain_words = {});

}  // namespace mirevast::documents
