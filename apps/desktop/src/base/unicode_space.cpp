/*
 * Walks UTF-8 with ICU's macros and asks one test, is_space, about each decoded character. The
 * trims move a begin or an end offset inward and return views into the caller's bytes, which must
 * outlive them. The functions that rebuild a text copy whole pieces from each_character, so bytes
 * that are not UTF-8 come through unchanged.
 */
#include "base/unicode_space.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace mirevast::base {

namespace {

// The macros give a negative value for a broken sequence; it is ruled out before ICU is asked.
bool is_space(UChar32 c) {
  return c >= 0 && u_isUWhiteSpace(c);
}

std::int32_t length_of(std::string_view text) {
  return static_cast<std::int32_t>(text.size());
}

// Where the text begins once white space at its start is removed, not going past `end`.
std::int32_t begin_without_space(const std::uint8_t* s, std::int32_t begin, std::int32_t end) {
  while (begin < end) {
    // Decoding moves a copy of the offset, so a character that is not space stays in the text.
    std::int32_t next = begin;
    UChar32 c = 0;
    U8_NEXT(s, next, end, c);
    if (!is_space(c)) {
      break;
    }
    begin = next;
  }
  return begin;
}

// The end of the text once white space before it is removed, not going below `begin`.
std::int32_t end_without_space(const std::uint8_t* s, std::int32_t begin, std::int32_t end) {
  while (end > begin) {
    std::int32_t previous = end;
    UChar32 c = 0;
    // Steps back over one whole character, to its first byte; `begin` keeps it from reading before
    // the range.
    U8_PREV(s, begin, previous, c);
    if (!is_space(c)) {
      break;
    }
    end = previous;
  }
  return end;
}

// Calls visit(piece, is_space) for each character in order; a sequence that is not UTF-8 is a
// piece of its own that is not space.
template <typename Visit>
void each_character(std::string_view utf8, Visit visit) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const std::int32_t end = length_of(utf8);
  for (std::int32_t i = 0; i < end;) {
    const std::int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(s, i, end, c);
    visit(utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)),
          is_space(c));
  }
}

}  // namespace

std::string_view trim_white_space(std::string_view utf8) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const std::int32_t begin = begin_without_space(s, 0, length_of(utf8));
  // Searching no lower than `begin` makes a text of white space only give an empty view, not a
  // negative length. For "  a b " begin is 2 and end is 5, which leaves "a b".
  const std::int32_t end = end_without_space(s, begin, length_of(utf8));
  return utf8.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

std::string_view trim_white_space_start(std::string_view utf8) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  return utf8.substr(static_cast<std::size_t>(begin_without_space(s, 0, length_of(utf8))));
}

std::string_view trim_white_space_end(std::string_view utf8) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  return utf8.substr(0, static_cast<std::size_t>(end_without_space(s, 0, length_of(utf8))));
}

bool is_blank(std::string_view utf8) {
  return trim_white_space(utf8).empty();
}

bool contains_white_space(std::string_view utf8) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const std::int32_t end = length_of(utf8);
  for (std::int32_t i = 0; i < end;) {
    UChar32 c = 0;
    U8_NEXT(s, i, end, c);
    if (is_space(c)) {
      return true;
    }
  }
  return false;
}

// A run of space is only remembered, and its blank is written when the next piece arrives; a run
// at the end therefore leaves nothing. The result never outgrows the input, since each blank
// stands for at least one byte.
std::string collapse_white_space(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  bool gap = false;
  each_character(utf8, [&](std::string_view piece, bool space) {
    if (space) {
      // Nothing written yet means the space is at the start, and it is dropped: " a \t b " gives
      // "a b".
      gap = !out.empty();
      return;
    }
    if (gap) {
      out.push_back(' ');
      gap = false;
    }
    out.append(piece);
  });
  return out;
}

std::string without_white_space(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  each_character(utf8, [&](std::string_view piece, bool space) {
    if (!space) {
      out.append(piece);
    }
  });
  return out;
}

// Reads from the end, so the first hit is the last white space. U8_PREV leaves `end` at the
// character's first byte: for "a", U+00A0, "b" the answer is 1, not 2.
std::optional<std::size_t> last_white_space(std::string_view utf8) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  for (std::int32_t end = length_of(utf8); end > 0;) {
    UChar32 c = 0;
    U8_PREV(s, 0, end, c);
    if (is_space(c)) {
      return static_cast<std::size_t>(end);
    }
  }
  return std::nullopt;
}

}  // namespace mirevast::base
