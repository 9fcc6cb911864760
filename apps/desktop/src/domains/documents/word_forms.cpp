#include "domains/documents/word_forms.hpp"

#include <algorithm>

#include "base/german_stem.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "base/word_character.hpp"
#include "db/search_words.hpp"
#include "domains/documents/query_terms.hpp"

namespace mirevast::documents {

namespace {

// A compound needs a word of this many letters, so that "ein" or "tag" does not open every
// word that happens to begin or end with them.
constexpr std::size_t kLeastCompoundPart = 4;
// The other part of a compound has at least this many letters; fewer are an ending.
constexpr std::size_t kLeastOtherPart = 3;

bool longer_by_a_part(std::string_view longer, std::string_view part) {
  return base::utf8_length(longer) >= base::utf8_length(part) + kLeastOtherPart;
}

void add_form(TermForms& forms, std::string_view own, const db::FormRow& row) {
  if (forms.tokens.size() == kMostTermForms || row.token == own ||
      std::ranges::find(forms.tokens, row.token) != forms.tokens.end()) {
    return;
  }
  forms.tokens.push_back(row.token);
  forms.passages += row.passages;
}

// The compounds of both kinds, the commonest first.
std::expected<std::vector<db::FormRow>, db::DbError> compounds(db::FormLookup& lookup,
                                                               std::string_view scope,
                                                               std::string_view token,
                                                               std::string_view stem) {
  MIREVAST_TRY(auto beginning, lookup.beginning(scope, token));
  MIREVAST_TRY(auto ending, lookup.of_stems_ending(scope, stem));
  std::vector<db::FormRow> found;
  std::ranges::copy_if(beginning, std::back_inserter(found),
                       [&](const db::FormRow& row) { return longer_by_a_part(row.token, token); });
  std::ranges::copy_if(ending, std::back_inserter(found),
                       [&](const db::FormRow& row) { return longer_by_a_part(row.stem, stem); });
  std::ranges::stable_sort(found, std::ranges::greater{}, &db::FormRow::passages);
  return found;
}

}  // namespace

std::expected<TermForms, db::DbError> term_forms(sqlite3* db, db::FormLookup& lookup,
                                                 std::string_view scope, std::string_view term) {
  TermForms forms;
  if (base::count_word_characters(term).numbers > 0) {
    return forms;
  }
  MIREVAST_TRY(const auto token, db::single_search_token(db, term));
  if (!token) {
    return forms;
  }
  const std::string stem = base::german_stem(*token);
  MIREVAST_TRY(const auto inflected, lookup.of_stem(scope, stem));
  for (const db::FormRow& row : inflected) {
    add_form(forms, *token, row);
  }
  if (base::utf8_length(*token) >= kLeastCompoundPart && carries_meaning(term)) {
    MIREVAST_TRY(const auto found, compounds(lookup, scope, *token, stem));
    for (const db::FormRow& row : found) {
      add_form(forms, *token, row);
    }
  }
  return forms;
}

}  // namespace mirevast::documents
