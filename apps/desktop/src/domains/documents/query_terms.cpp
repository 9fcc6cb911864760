/*
 * Cuts a question into lower-case search terms and writes such terms as a full-text expression of
 * quoted phrases. split_query_terms filters the pieces through is_term, and match_terms takes a
 * list of that form. Both work on their arguments alone, and without terms the expression is
 * empty.
 */
#include "domains/documents/query_terms.hpp"

#include <algorithm>
#include <array>

#include "base/unicode_case.hpp"
#include "base/utf8.hpp"
#include "base/word_character.hpp"

namespace mirevast::documents {

namespace {

// Question words, pronouns and request fillers; written without umlauts, as typed most often.
constexpr std::array<std::string_view, 34> kStopWords = {
    "was",     "wer",     "wen",     "wem",     "wessen",    "wie",        "wo",
    "wann",    "warum",   "wieso",   "weshalb", "welche",    "welcher",    "welches",
    "welchen", "welchem", "wieviel", "ich",     "du",        "mir",        "mich",
    "dir",     "dich",    "bitte",   "kannst",  "koenntest", "sag",        "sage",
    "zeig",    "zeige",   "nochmal", "denn",    "mal",       "eigentlich",
};

bool is_stop_word(std::string_view term) {
  return std::ranges::find(kStopWords, term) != kStopWords.end();
}

// Length is counted in characters, not bytes, so a lone "ä" is dropped although UTF-8 needs two
// bytes for it. The stop words are lower case, hence the lowered form for that test.
bool is_term(std::string_view piece, std::string_view lowered) {
  if (base::count_word_characters(piece).numbers > 0) {
    return true;
  }
  return base::utf8_length(lowered) >= 2 && !is_stop_word(lowered);
}

}  // namespace

std::vector<std::string> split_query_terms(std::string_view question) {
  std::vector<std::string> terms;
  for (std::string_view piece : base::word_pieces(question)) {
    std::string lowered = base::to_lower(piece);
    // Duplicates are compared after lowering: "Miete miete 7" gives miete and 7.
    if (!is_term(piece, lowered) || std::ranges::find(terms, lowered) != terms.end()) {
      continue;
    }
    terms.push_back(std::move(lowered));
    if (terms.size() == kMostQueryTerms) {
      break;
    }
  }
  return terms;
}

std::string match_terms(const std::vector<std::string>& terms) {
  std::string expression;
  for (const std::string& term : terms) {
    if (!expression.empty()) {
      expression += ' ';
    }
    expression += '"';
    // A quote inside a term would end its phrase early and let the rest be parsed as query syntax.
    std::ranges::copy_if(term, std::back_inserter(expression), [](char c) { return c != '"'; });
    expression += '"';
  }
  return expression;
}

}  // namespace mirevast::documents
