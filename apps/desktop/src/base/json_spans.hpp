#pragma once
// What a JSON text holds where, read without building its value: where the elements of an array
// stand, so that a complaint about one element of a long answer can name the line and column it
// is at (the parsed value keeps no positions), whether the text is JSON at all, and the number
// that names a record the bounded reader (json_parse.hpp) refused. Nothing is built, so no depth
// limit is needed.

#include <cstddef>
#include <cstdint>
#include <optional>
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

// Whether the text is exactly one JSON value, blanks around it allowed.
bool is_json(std::string_view text);

// The whole number a record gives under `name` at its top, or in place `position` of its array
// form, when it gives exactly one there; none for anything else.
std::optional<std::uint64_t> record_number(std::string_view json, std::string_view name,
                                           std::size_t position);

// "at line L column C" of the character before `end` (both counted from 1, columns in bytes).
std::string text_position(std::string_view text, std::size_t end);

}  // namespace mirevast::base
