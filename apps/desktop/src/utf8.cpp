/*
 * Walks UTF-8 in two ways: the boundary functions only look for continuation bytes and assume
 * well-formed text, while validation and repair decode each sequence with ICU's U8_NEXT.
 */
#include "utf8.hpp"

#include <cstdint>

#include <unicode/utf8.h>

namespace mirevast::text {

namespace {

bool is_continuation(char byte) {
  // Continuation bytes have the form 10xxxxxx: 0xA9 masked with 0xC0 gives 0x80.
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

bool is_char_boundary(std::string_view text, std::size_t pos) {
  return pos == text.size() || (pos < text.size() && !is_continuation(text[pos]));
}

std::size_t next_char_boundary(std::string_view text, std::size_t pos) {
  // Steps once unconditionally, so callers always advance. In the bytes C3 A9 21, position 0 leads
  // to 2.
  ++pos;
  while (pos < text.size() && is_continuation(text[pos])) {
    ++pos;
  }
  return pos;
}

std::string_view utf8_prefix(std::string_view text, std::size_t chars) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size() && seen < chars; ++seen) {
    end = next_char_boundary(text, end);
  }
  return text.substr(0, end);
}

bool is_valid_utf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    // Moves i past the sequence itself, which is why the loop has no increment; c is negative for
    // an ill-formed one.
    U8_NEXT(bytes, i, length, c);
    if (c < 0) {
      return false;
    }
  }
  return true;
}

std::string to_valid_utf8(std::string_view text) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  std::string out;
  // Only a first estimate: a single bad byte grows to the three bytes of the replacement.
  out.reserve(text.size());
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(bytes, i, length, c);  // an ill-formed sequence consumes its maximal subpart
    if (c < 0) {
      out += kReplacement;
    } else {
      out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    }
  }
  return out;
}

}  // namespace mirevast::text
