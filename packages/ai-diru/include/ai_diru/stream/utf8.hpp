#pragma once
// UTF-8 checks on complete pieces of text. The readers split raw bytes at line breaks first
// (a line feed never sits inside a multi-byte character), so a character that a network chunk
// cut in two is whole again before any of these run.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mirevast::ai {

struct Utf8Fault {
  std::size_t offset = 0;  // where the first bad sequence starts
  std::size_t length = 0;  // its maximal invalid part, which one U+FFFD replaces
};

std::optional<Utf8Fault> find_utf8_fault(std::string_view text);

// The text with each invalid sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view text, Utf8Fault first_fault);

// The largest cut at or below limit that does not split a character.
std::size_t utf8_floor(std::string_view text, std::size_t limit);

// The text without Unicode white space at either end.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace mirevast::ai
