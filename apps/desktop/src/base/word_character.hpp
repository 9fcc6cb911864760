#pragma once
// Letters and digits in the Unicode sense: the Alphabetic property or a number category (Nd,
// Nl, No), so "ä", "Ⅻ" and "²" count as well as ASCII letters and digits.

#include <string_view>

namespace mirevast::base {

bool is_word_character(char32_t c);

// Bytes that are not UTF-8 count as no word character.
bool has_word_character(std::string_view utf8);

// The text without the characters that are no word character at either end (inner ones stay);
// empty when it holds no word character at all.
std::string_view trim_non_alphanumeric(std::string_view utf8);

}  // namespace mirevast::base
