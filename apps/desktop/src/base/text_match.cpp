#include "base/text_match.hpp"

#include <unicode/utf8.h>

#include "base/unicode_case.hpp"
#include "base/utf8.hpp"

namespace mirevast::base {

namespace {

// Decodes the character at byte `pos` and moves `pos` past it; a negative value marks bytes
// that are not valid UTF-8.
UChar32 next_char(std::string_view text, std::size_t& pos) {
  auto index = static_cast<int32_t>(pos);
  UChar32 c;
  U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), index, static_cast<int32_t>(text.size()),
          c);
  pos = static_cast<std::size_t>(index);
  return c;
}

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first position at or after `from` where the needle matches, or text.size() + 1. An
// ASCII character lower-cases to ASCII, so where the needle begins with an ASCII character
// every other ASCII character is passed over without decoding: texts are mostly ASCII.
std::size_t find_from(std::string_view text, std::size_t from, std::string_view needle,
                      std::size_t& length) {
  const bool ascii_first = !needle.empty() && static_cast<unsigned char>(needle[0]) < 0x80;
  for (std::size_t pos = from; pos <= text.size();) {
    if (ascii_first && pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80 &&
        ascii_lower(text[pos]) != needle[0]) {
      ++pos;  // one byte, one character
      continue;
    }
    CaseMatch match = match_ignore_case_at(text, pos, needle);
    if (match.matched) {
      length = match.length;
      return pos;
    }
    pos = next_char_boundary(text, pos);
  }
  return text.size() + 1;
}

}  // namespace

CaseMatch match_ignore_case_at(std::string_view text, std::size_t pos, std::string_view needle) {
  if (!is_char_boundary(text, pos)) {
    return {};
  }
  std::size_t text_pos = pos;
  std::size_t needle_pos = 0;
  while (needle_pos < needle.size()) {
    if (text_pos >= text.size()) {
      return {};
    }
    UChar32 c = next_char(text, text_pos);
    if (c < 0) {
      return {};
    }
    LowerMapping mapping = lower_mapping(static_cast<char32_t>(c));
    for (std::size_t k = 0; k < mapping.size; ++k) {
      if (needle_pos >= needle.size()) {
        return {};  // the needle ends inside this character's mapping
      }
      UChar32 wanted = next_char(needle, needle_pos);
      if (wanted < 0 || static_cast<char32_t>(wanted) != mapping.chars[k]) {
        return {};
      }
    }
  }
  return {true, text_pos - pos};
}

std::optional<CaseFind> find_ignore_case(std::string_view text, std::string_view needle,
                                         std::size_t from) {
  if (!is_char_boundary(text, from)) {
    return std::nullopt;
  }
  std::size_t length = 0;
  std::size_t found = find_from(text, from, needle, length);
  if (found > text.size()) {
    return std::nullopt;
  }
  return CaseFind{found, length};
}

bool contains_ignore_case(std::string_view text, std::string_view needle) {
  if (needle.empty()) {
    return true;
  }
  std::size_t length = 0;
  return find_from(text, 0, needle, length) <= text.size();
}

std::string remove_ignore_case(std::string_view text, std::string_view needle) {
  std::string out;
  out.reserve(text.size());
  if (needle.empty()) {
    out.append(text);
    return out;
  }
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t length = 0;
    std::size_t found = find_from(text, pos, needle, length);
    if (found > text.size()) {
      break;
    }
    out.append(text.substr(pos, found - pos));
    pos = found + length;
  }
  if (pos < text.size()) {
    out.append(text.substr(pos));
  }
  return out;
}

}  // namespace mirevast::base
