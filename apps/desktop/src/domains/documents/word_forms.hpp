#pragma once
// The forms a search term has in the account's index, found by the program's one German word
// rule (base/german_forms.hpp): its other spellings (umlauts typed as ae, oe and ue, ß as ss),
// its inflected forms (a plural with or without umlaut, a verb's persons, past and participle),
// the compounds that hold it as a part, and, for a compound typed solid, the two words the text
// writes with a hyphen ("crontab datei" for "crontabdatei"). Words alike but for an umlaut that
// are other words ("andere" for "ändere") are kept apart: a search takes them only where the
// term has nothing closer. A search ranks a passage that holds the term itself before one that
// holds only a form.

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
  std::vector<std::string> others;   // other words alike but for an umlaut
  std::int64_t other_passages = 0;
  // Whether any look-up found a word that may be a form of the term, taken for one or not: only
  // a term of which nothing was found is absent for sure.
  bool maybe_held = false;
};

// Rows the look-ups read per term before the rules choose among them.
inline constexpr std::int64_t kFormRowsRead = 200;

// No forms for a term with a digit or one the index does not read as one token. The look-up
// reads the word counts, which must be current. The other terms of the question count as words
// where a compound's other part is judged ("datei" in "crontabdatei" when the question has it).
std::expected<TermForms, db::DbError> term_forms(sqlite3* db, db::FormLookup& lookup,
                                                 std::string_view scope, std::string_view term,
                                                 const std::vector<std::string>& question_terms);

}  // namespace mirevast::documents
