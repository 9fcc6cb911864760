#pragma once
// Character-level walking of UTF-8 text: boundaries, prefixes counted in characters
// (Unicode scalar values, not bytes), validation and repair. Validation skips ASCII eight bytes
// at a time, since model streams and logs are mostly ASCII.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mirevast::base {

// 0 and the text's length count as boundaries.
bool is_char_boundary(std::string_view text, std::size_t pos);

// The first boundary after `pos` (at most the text's length + 1 when pos is the end).
std::size_t next_char_boundary(std::string_view text, std::size_t pos);

// The number of characters: bytes that start one (every byte of broken UTF-8 that is no
// continuation byte counts as one).
std::size_t utf8_length(std::string_view text);

// The longest prefix holding at most `chars` characters.
std::string_view utf8_prefix(std::string_view text, std::size_t chars);

// The largest cut at or below `limit` bytes that does not split a character.
std::size_t utf8_floor(std::string_view text, std::size_t limit);

struct Utf8Fault {
  std::size_t offset = 0;  // where the first bad sequence starts
  std::size_t length = 0;  // its maximal invalid part, which one U+FFFD replaces
};

std::optional<Utf8Fault> find_utf8_fault(std::string_view text);

bool is_valid_utf8(std::string_view text);

// The same for a text that arrives in pieces, cut anywhere, even inside a character.
class Utf8Check {
 public:
  void add(std::string_view piece);
  // Whether everything added is UTF-8, with no character left unfinished.
  bool valid() const { return valid_ && cut_.empty(); }

 private:
  // The rest of the piece from `at`; a character cut by its end waits for the next piece.
  void check_from(std::string_view piece, std::size_t at);

  std::string cut_;  // the start of a character the last piece cut, at most three bytes
  bool valid_ = true;
};

// Replaces every invalid sequence by U+FFFD, one per maximal invalid subpart.
std::string to_valid_utf8(std::string_view text);

}  // namespace mirevast::base
