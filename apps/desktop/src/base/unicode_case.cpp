/*
 * Maps case through ICU, converting between UTF-8 and the UTF-16 that ICU works on. Lower-casing
 * decodes one character, maps it alone and encodes the mapping again, so to_lower agrees with
 * whatever else calls lower_mapping. Upper-casing hands ICU the whole text, and the ASCII pair
 * works on bytes without ICU.
 */
#include "base/unicode_case.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace mirevast::base {

namespace {

LowerMapping single(char32_t c) {
  LowerMapping mapping;
  mapping.chars[0] = c;
  mapping.size = 1;
  return mapping;
}

}  // namespace

// `c` must be a valid code point, since the UTF-16 append does not check it. The character is
// mapped without its neighbours, so a capital sigma gives "σ" even at the end of a word. U+0130
// gives two characters, "i" and U+0307.
LowerMapping lower_mapping(char32_t c) {
  if (c < 0x80) {
    return single(c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c);
  }
  UChar source[2];
  int32_t source_length = 0;
  U16_APPEND_UNSAFE(source, source_length, static_cast<UChar32>(c));
  // Two UTF-16 units for each character the mapping can hold, as one above U+FFFF takes a
  // surrogate pair.
  UChar lowered[2 * LowerMapping::kCapacity];
  UErrorCode status = U_ZERO_ERROR;
  int32_t length =
      u_strToLower(lowered, 2 * LowerMapping::kCapacity, source, source_length, "", &status);
  if (U_FAILURE(status)) {
    return single(c);
  }
  LowerMapping mapping;
  for (int32_t i = 0; i < length && mapping.size < LowerMapping::kCapacity;) {
    UChar32 unit;
    U16_NEXT(lowered, i, length, unit);
    mapping.chars[mapping.size++] = static_cast<char32_t>(unit);
  }
  return mapping;
}

std::string to_lower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    int32_t start = i;
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) {
      // U8_NEXT has already moved `i` past the bad bytes, so this copies exactly those and the
      // loop goes on.
      out.append(text.substr(start, i - start));
      continue;
    }
    LowerMapping mapping = lower_mapping(static_cast<char32_t>(c));
    for (std::size_t k = 0; k < mapping.size; ++k) {
      uint8_t encoded[U8_MAX_LENGTH];
      int32_t n = 0;
      U8_APPEND_UNSAFE(encoded, n, static_cast<UChar32>(mapping.chars[k]));
      out.append(reinterpret_cast<const char*>(encoded), n);
    }
  }
  return out;
}

std::string to_upper(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  // Checked before converting, because fromUTF8 would put U+FFFD in place of bad bytes and the
  // input could not be given back unchanged.
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) {
      return std::string(text);
    }
  }
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  unicode.toUpper(icu::Locale::getRoot());
  std::string out;
  unicode.toUTF8String(out);
  return out;
}

// Bytes of multi-byte UTF-8 characters are all 0x80 or above, so the range test never touches
// them.
std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return lower;
}

std::string ascii_upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return upper;
}

}  // namespace mirevast::base
