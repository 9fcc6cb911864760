#pragma once
// Where the elements of a JSON array stand in its text, so that a complaint about one element
// of a long answer can name the line and column it is at. The parsed value keeps no positions.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::base {

struct TextSpan {
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the last character
};

// The top-level elements, in order, of a text that is valid JSON with an array at its top;
// none for any other text.
std::vector<TextSpan> array_element_spans(std::string_view json);

// "at line L column C" of the character before `end` (both counted from 1, columns in bytes).
std::string text_position(std::string_view text, std::size_t end);

}  // namespace mirevast::base
