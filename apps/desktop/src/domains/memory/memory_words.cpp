#include "domains/memory/memory_words.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/german_stem.hpp"
#include "base/unicode_case.hpp"
#include "base/word_character.hpp"
#include "domains/memory/memory_text_steps.hpp"

namespace mirevast::memory {

namespace {

constexpr std::array<std::string_view, 11> kFieldLabels = {
    "name",   "wert",   "namen",   "titel",     "datum",      "namens",
    "nummer", "betrag", "adresse", "anschrift", "bezeichnung"};

// Possessives and demonstratives carry no content: "meine Adresse" must not name every memory
// that starts with "mein". Negations turn a request around and are never what it names.
constexpr std::array<std::string_view, 8> kFunctionWordStarts = {"mein",  "dein", "sein", "ihr",
                                                                 "unser", "euer", "dies", "jene"};
constexpr std::array<std::string_view, 7> kFunctionWords = {"nicht", "auch", "noch", "your",
                                                            "this",  "that", "never"};

bool is_field_label(std::string_view word) {
  return std::ranges::find(kFieldLabels, word) != kFieldLabels.end();
}

bool is_function_word(std::string_view word) {
  return std::ranges::find(kFunctionWords, word) != kFunctionWords.end() ||
         std::ranges::any_of(kFunctionWordStarts,
                             [&](std::string_view start) { return word.starts_with(start); });
}

const std::uint8_t* utf8_bytes_of(std::string_view text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

// Splits at every non-alphanumeric character and hands each non-empty piece to `visit`.
template <typename Visit>
void for_each_piece(std::string_view text, Visit visit) {
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t start = 0;
  std::size_t chars = 0;
  for (std::int32_t i = 0; i < length;) {
    const std::int32_t at = i;
    UChar32 c = 0;
    U8_NEXT(utf8_bytes_of(text), i, length, c);
    if (c >= 0 && base::is_word_character(static_cast<char32_t>(c))) {
      ++chars;
      continue;
    }
    if (chars > 0) {
      visit(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)),
            chars);
    }
    start = i;
    chars = 0;
  }
  if (chars > 0) {
    visit(text.substr(static_cast<std::size_t>(start)), chars);
  }
}

bool starts_with_capital(std::string_view piece) {
  std::int32_t i = 0;
  UChar32 c = 0;
  U8_NEXT(utf8_bytes_of(piece), i, static_cast<std::int32_t>(piece.size()), c);
  return c >= 0 && u_isupper(c);
}

// Whether a word of four characters or more, other than a field label or function word, is
// written with a capital: in German that makes it a noun.
bool has_other_noun(std::string_view text) {
  bool found = false;
  for_each_piece(text, [&](std::string_view piece, std::size_t chars) {
    const auto lower = base::to_lower(piece);
    if (chars < 4 || !starts_with_capital(piece) || is_field_label(lower) ||
        is_function_word(lower)) {
      return;
    }
    found = true;
  });
  return found;
}

}  // namespace

WordSet word_set(std::string_view text) {
  WordSet words;
  for_each_piece(base::to_lower(text), [&](std::string_view piece, std::size_t chars) {
    if (chars > 3) {
      words.emplace(piece);
    }
  });
  return words;
}

WordSet significant_words(std::string_view text) {
  WordSet words;
  WordSet labels;
  for (auto& word : word_set(text)) {
    if (is_function_word(word)) {
      continue;
    }
    (is_field_label(word) ? labels : words).insert(word);
  }
  if (!words.empty() && !has_other_noun(text)) {
    words.merge(labels);
  }
  return words;
}

std::vector<std::pair<std::size_t, std::size_t>> whole_word_matches(std::string_view text,
                                                                    std::string_view needle) {
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  if (needle.empty()) {
    return ranges;
  }
  std::size_t pos = 0;
  while (pos < text.size()) {
    const bool fits = text.substr(pos).starts_with(needle);
    if (fits && !base::word_character_before(text, pos) &&
        word_boundary_at(text, pos + needle.size())) {
      ranges.emplace_back(pos, pos + needle.size());
      pos += needle.size();
      continue;
    }
    auto i = static_cast<std::int32_t>(pos);
    U8_FWD_1(utf8_bytes_of(text), i, static_cast<std::int32_t>(text.size()));
    pos = static_cast<std::size_t>(i);
  }
  return ranges;
}

namespace {

// The lower-case words of a text, each once, as a compound's other parts are judged by.
std::vector<std::string> text_words(std::string_view text) {
  std::vector<std::string> words;
  for (std::string_view piece : base::word_pieces(text)) {
    std::string lowered = base::to_lower(piece);
    if (std::ranges::find(words, lowered) == words.end()) {
      words.push_back(std::move(lowered));
    }
  }
  return words;
}

// Whether one of the words meets the typed one: a spelling, a form or a compound of it.
bool holds_word(const base::TypedWord& typed, const std::vector<std::string>& words) {
  const base::KnownWord known = [&](std::string_view part) {
    return std::ranges::find(words, part) != words.end();
  };
  return std::ranges::any_of(words, [&](const std::string& word) {
    // Only a word that holds one of the keys can meet it at all.
    const std::string bare = base::without_diacritics(word);
    return std::ranges::any_of(typed.keys(),
                               [&](const std::string& key) { return bare.contains(key); }) &&
           base::word_form(typed, word, known) >= base::WordForm::part;
  });
}

}  // namespace

WordMatcher::WordMatcher(const WordSet& words) {
  words_.reserve(words.size());
  for (const std::string& word : words) {
    words_.emplace_back(word);
  }
}

std::vector<std::vector<std::string>> WordMatcher::keys() const {
  std::vector<std::vector<std::string>> keys;
  keys.reserve(words_.size());
  for (const base::TypedWord& word : words_) {
    keys.push_back(word.keys());
  }
  return keys;
}

std::size_t WordMatcher::count_in(std::string_view text) const {
  const std::vector<std::string> words = text_words(text);
  return static_cast<std::size_t>(std::ranges::count_if(
      words_, [&](const base::TypedWord& typed) { return holds_word(typed, words); }));
}

bool WordMatcher::all_in(std::string_view text) const {
  return !words_.empty() && count_in(text) == words_.size();
}

}  // namespace mirevast::memory
