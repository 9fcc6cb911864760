#include "domains/memory/memory_words.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>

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

std::u32string to_chars(std::string_view text) {
  std::u32string chars;
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(utf8_bytes_of(text), i, length, c);
    chars.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
  }
  return chars;
}

std::string to_utf8(std::u32string_view chars) {
  std::string text;
  for (const auto c : chars) {
    std::array<std::uint8_t, 4> buffer{};
    std::int32_t size = 0;
    U8_APPEND_UNSAFE(buffer.data(), size, static_cast<UChar32>(c));
    text.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(size));
  }
  return text;
}

// One round of ending removal; false when nothing could go.
bool remove_one_ending(std::u32string& word) {
  static constexpr std::array<std::u32string_view, 6> kEndings = {U"ens", U"en", U"es",
                                                                  U"e",   U"s",  U"o"};
  for (const auto ending : kEndings) {
    if (word.ends_with(ending) && word.size() >= ending.size() + 4) {
      word.resize(word.size() - ending.size());
      return true;
    }
  }
  if (word.size() >= 5 && word.ends_with(U"en")) {
    word.pop_back();
    return true;
  }
  return false;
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

std::string fold_umlauts(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\xC3' && i + 1 < text.size()) {
      const char plain = [&] {
        switch (text[i + 1]) {
          case '\x84':
            return 'A';
          case '\x96':
            return 'O';
          case '\x9C':
            return 'U';
          case '\xA4':
            return 'a';
          case '\xB6':
            return 'o';
          case '\xBC':
            return 'u';
          default:
            return '\0';
        }
      }();
      if (plain != '\0') {
        folded.push_back(plain);
        ++i;
        continue;
      }
    }
    folded.push_back(text[i]);
  }
  return folded;
}

std::string normalize_for_match(std::string_view word) {
  auto chars = to_chars(fold_umlauts(word));
  for (int round = 0; round < 2 && remove_one_ending(chars); ++round) {
  }
  return to_utf8(chars);
}

namespace {

// Whether the key starts a word of the folded text.
bool key_starts_word(std::string_view folded, std::string_view key) {
  std::size_t from = 0;
  while (true) {
    const auto at = folded.find(key, from);
    if (at == std::string_view::npos) {
      return false;
    }
    if (!base::word_character_before(folded, at)) {
      return true;
    }
    auto i = static_cast<std::int32_t>(at);
    U8_FWD_1(utf8_bytes_of(folded), i, static_cast<std::int32_t>(folded.size()));
    from = static_cast<std::size_t>(i);
  }
}

}  // namespace

bool contains_word_stem(std::string_view text, std::string_view word) {
  return key_starts_word(fold_umlauts(text), normalize_for_match(word));
}

WordStems::WordStems(const WordSet& words) {
  keys_.reserve(words.size());
  for (const std::string& word : words) {
    keys_.push_back(normalize_for_match(word));
  }
}

bool WordStems::all_in(std::string_view text) const {
  if (keys_.empty()) {
    return false;
  }
  const std::string folded = fold_umlauts(base::to_lower(text));
  return std::ranges::all_of(keys_,
                             [&](const std::string& key) { return key_starts_word(folded, key); });
}

bool mentions_all_words(std::string_view text, const WordSet& words) {
  return WordStems(words).all_in(text);
}

}  // namespace mirevast::memory
