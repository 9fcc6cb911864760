#pragma once
// White space in the Unicode sense (the White_Space property: the ASCII blanks, tabs and line
// breaks, U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000),
// for texts that must be trimmed or refused the same way whatever keyboard produced them. The one
// trim of the program: protocol texts (header values, variables) are trimmed here too, since
// their blanks are among these.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mirevast::base {

// The text without white space at either end. Bytes that are not UTF-8 count as non-space.
std::string_view trim_white_space(std::string_view utf8);

// The text without white space at its start; its end stays as it is.
std::string_view trim_white_space_start(std::string_view utf8);

// The text without white space at its end; its start stays as it is.
std::string_view trim_white_space_end(std::string_view utf8);

bool contains_white_space(std::string_view utf8);

// Whether the text is empty or white space only.
bool is_blank(std::string_view utf8);

// The pieces between runs of white space joined by single blanks: none at either end.
std::string collapse_white_space(std::string_view utf8);

// The text without any white-space character, inside it too.
std::string without_white_space(std::string_view utf8);

// The byte offset of the last white-space character, if there is one.
std::optional<std::size_t> last_white_space(std::string_view utf8);

}  // namespace mirevast::base
