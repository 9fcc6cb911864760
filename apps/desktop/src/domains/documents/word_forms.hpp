#pragma once
// The forms a search term has in the account's index: its inflected forms (the tokens of the same
// German stem: "rosen" for "rose", "vertrags" for "vertrag") and, from four letters, the compounds
// that begin with it or whose stem ends with its stem ("tulpenbunde" for "tulpen",
// "schnittrosen" for "rosen"), with at least three letters of the other part. A search ranks a
// passage that holds the term itself before one that holds only a form.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "db/search_forms.hpp"

namespace mirevast::documents {

// At most this many forms per term, inflected ones first, then the most common: a word that
// begins hundreds of compounds widens a search only by its commonest.
inline constexpr std::size_t kMostTermForms = 16;

struct TermForms {
  std::vector<std::string> tokens;  // the index's tokens other than the term's own
  std::int64_t passages = 0;        // their rows added up: a row holding two counts twice
};

// Rows the look-ups read per term before the rules choose among them.
inline constexpr std::int64_t kFormRowsRead = 200;

// No forms for a term with a digit or one the index does not read as one token. The look-up
// reads the word counts, which must be current.
std::expected<TermForms, db::DbError> term_forms(sqlite3* db, db::FormLookup& lookup,
                                                 std::string_view scope, std::string_view term);

}  // namespace mirevast::documents
