#pragma once
// Letters and digits in the Unicode sense: the Alphabetic property or a number category (Nd,
// Nl, No), so "ä", "Ⅻ" and "²" count as well as ASCII letters and digits.

#include <cstddef>
#include <string_view>
#include <vector>

namespace mirevast::base {

bool is_word_character(char32_t c);

// Whether the character that starts at byte `pos` is a word character; false at or past the
// end and where the bytes there are not UTF-8.
bool word_character_at(std::string_view utf8, std::size_t pos);

// Whether the character that ends right before byte `pos` is a word character; false at the
// start and where the bytes there are not UTF-8.
bool word_character_before(std::string_view utf8, std::size_t pos);

// Bytes that are not UTF-8 count as no word character.
bool has_word_character(std::string_view utf8);

// How many characters are word characters, counting stops at `enough` (a long text needs no
// full count). Bytes that are not UTF-8 count as none.
std::size_t count_word_characters_up_to(std::string_view utf8, std::size_t enough);

// The text without the characters that are no word character at either end (inner ones stay);
// empty when it holds no word character at all.
std::string_view trim_non_alphanumeric(std::string_view utf8);

// The maximal runs of word characters, in order; whatever else the text holds separates them.
std::vector<std::string_view> word_pieces(std::string_view utf8);

// How many of the text's characters are letters (Alphabetic) and how many numbers (Nd, Nl, No);
// a Roman numeral is both.
struct WordCharacterCounts {
  std::size_t letters = 0;
  std::size_t numbers = 0;
};
WordCharacterCounts count_word_characters(std::string_view utf8);

}  // namespace mirevast::base
