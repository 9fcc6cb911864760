#pragma once
// The forms a search term has in the account's index: its other spellings (umlauts typed as ae,
// oe and ue, ß as ss: "größe" for "groesse"), its inflected forms (the tokens of the same German
// stem that are forms of the same word: "rosen" for "rose", "verträge" for "vertrag", not "bauen"
// for "bauer"), from four letters the compounds that begin or end with it where the rest is a
// word of its own ("schnittrosen" for "rosen", not "makros"), and, for a compound typed solid,
// the two words the text writes with a hyphen ("crontab datei" for "crontabdatei"). A search
// ranks a passage that holds the term itself before one that holds only a form.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "db/search_forms.hpp"

namespace mirevast::documents {

// At most this many forms per term, spellings and inflected ones first, then the most common
// compounds: a word that begins hundreds of compounds widens a search only by its commonest.
inline constexpr std::size_t kMostTermForms = 16;

struct TermForms {
  std::vector<std::string> tokens;   // the index's tokens other than the term's own
  std::int64_t passages = 0;         // their rows added up: a row holding two counts twice
  std::vector<std::string> phrases;  // two tokens in a row, each a part of the term
};

// Rows the look-ups read per term before the rules choose among them.
inline constexpr std::int64_t kFormRowsRead = 200;

// No forms for a term with a digit or one the index does not read as one token. The look-up
// reads the word counts, which must be current. The other terms of the question count as words
// where a compound's rest is judged ("datei" in "crontabdatei" when the question has it).
std::expected<TermForms, db::DbError> term_forms(sqlite3* db, db::FormLookup& lookup,
                                                 std::string_view scope, std::string_view term,
                                                 const std::vector<std::string>& question_terms);

}  // namespace mirevast::documents
