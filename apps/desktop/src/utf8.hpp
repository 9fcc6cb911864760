#pragma once
// Character-level walking of UTF-8 text: boundaries, prefixes counted in characters
// (Unicode scalar values, not bytes) and validation.

#include <cstddef>
#include <string>
#include <string_view>

namespace mirevast::text {

// 0 and the text's length count as boundaries.
bool is_char_boundary(std::string_view text, std::size_t pos);

// The first boundary after `pos` (at most the text's length + 1 when pos is the end).
std::size_t next_char_boundary(std::string_view text, std::size_t pos);

// The longest prefix holding at most `chars` characters.
std::string_view utf8_prefix(std::string_view text, std::size_t chars);

bool is_valid_utf8(std::string_view text);

// Replaces every invalid sequence by U+FFFD, one per maximal invalid subpart.
std::string to_valid_utf8(std::string_view text);

}  // namespace mirevast::text
