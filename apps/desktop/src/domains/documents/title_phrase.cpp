/*
 * Builds a quoted search phrase from a file name by cutting the stem into words, lower-casing
 * them, dropping fillers and joining the rest with single spaces.
 */
#include "domains/documents/title_phrase.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "base/unicode_case.hpp"
#include "base/word_character.hpp"

namespace mirevast::documents {

namespace {

constexpr std::array<std::string_view, 6> kFillerWords = {"copy", "kopie", "final",
                                                          "v1",   "v2",    "v3"};

// Fewer would match unrelated documents by chance.
constexpr std::size_t kLeastTitleLetters = 4;

// Only the last extension goes: "report.tar.gz" gives "report.tar", and ".profile" gives an empty
// stem.
std::string_view stem_of(std::string_view file_name) {
  const std::size_t dot = file_name.rfind('.');
  return dot == std::string_view::npos ? file_name : file_name.substr(0, dot);
}

}  // namespace

std::optional<std::string> title_search_phrase(std::string_view file_name) {
  std::vector<std::string> words;
  std::size_t letters = 0;
  for (std::string_view piece : base::word_pieces(stem_of(file_name))) {
    std::string word = base::to_lower(piece);
    // Skipped before the letters are counted, so "Final.pdf" counts none and yields no phrase.
    if (std::ranges::find(kFillerWords, word) != kFillerWords.end()) {
      continue;
    }
    letters += base::count_word_characters(word).letters;
    words.push_back(std::move(word));
  }
  if (letters < kLeastTitleLetters) {
    return std::nullopt;
  }
  std::string phrase = "\"";
  for (const std::string& word : words) {
    // A size of 1 means that only the opening quote is there, so no space comes before the first
    // word.
    if (phrase.size() > 1) {
      phrase += ' ';
    }
    phrase += word;
  }
  return phrase + "\"";
}

}  // namespace mirevast::documents
