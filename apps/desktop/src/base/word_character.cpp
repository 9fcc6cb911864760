/*
 * Classifies characters with ICU's Unicode properties and applies that to UTF-8 text by byte
 * offset. The forward loops decode with U8_NEXT, which moves the index past what it read and gives
 * a negative value for ill-formed bytes; the c >= 0 test therefore comes before classification.
 * Offsets and lengths are 32-bit, so a text must stay below 2 GiB. Returned views point into the
 * caller's text and are valid only as long as it is.
 */
#include "base/word_character.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace mirevast::base {

namespace {

// The Alphabetic property reaches beyond the letter categories: letter numbers such as "Ⅻ" and
// many combining vowel signs have it too.
bool is_letter(UChar32 c) {
  return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) != 0;
}

bool is_number(UChar32 c) {
  const auto type = u_charType(c);
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

}  // namespace

bool is_word_character(char32_t c) {
  const auto code = static_cast<UChar32>(c);
  return is_letter(code) || is_number(code);
}

bool word_character_at(std::string_view utf8, std::size_t pos) {
  // U8_NEXT reads the byte at the index before it looks at the length, so an offset at the end
  // must be turned away first.
  if (pos >= utf8.size()) {
    return false;
  }
  auto index = static_cast<std::int32_t>(pos);
  UChar32 c = 0;
  U8_NEXT(reinterpret_cast<const std::uint8_t*>(utf8.data()), index,
          static_cast<std::int32_t>(utf8.size()), c);
  return c >= 0 && is_word_character(static_cast<char32_t>(c));
}

bool word_character_before(std::string_view utf8, std::size_t pos) {
  // U8_PREV steps back before it reads, so 0 has nothing to offer, while an offset equal to the
  // size is fine and tests the last character. An offset inside "ä" sees a lone lead byte, which
  // decodes as negative and gives false.
  if (pos == 0 || pos > utf8.size()) {
    return false;
  }
  auto index = static_cast<std::int32_t>(pos);
  UChar32 c = 0;
  U8_PREV(reinterpret_cast<const std::uint8_t*>(utf8.data()), 0, index, c);
  return c >= 0 && is_word_character(static_cast<char32_t>(c));
}

bool has_word_character(std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  for (std::int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c >= 0 && is_word_character(static_cast<char32_t>(c))) {
      return true;
    }
  }
  return false;
}

std::size_t count_word_characters_up_to(std::string_view utf8, std::size_t enough) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  std::size_t count = 0;
  // With `enough` 0 nothing is decoded and the result is 0.
  for (std::int32_t i = 0; i < length && count < enough;) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c >= 0 && is_word_character(static_cast<char32_t>(c))) {
      ++count;
    }
  }
  return count;
}

std::string_view trim_non_alphanumeric(std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  std::int32_t first = -1;
  std::int32_t end = 0;
  for (std::int32_t i = 0; i < length;) {
    const std::int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c >= 0 && is_word_character(static_cast<char32_t>(c))) {
      // `first` is set once, while `end` moves past each later word character. For "(a b)" they
      // finish as 1 and 4, so the result is "a b" with its inner blank.
      first = first < 0 ? start : first;
      end = i;
    }
  }
  if (first < 0) {
    return {};
  }
  return utf8.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(end - first));
}

std::vector<std::string_view> word_pieces(std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  std::vector<std::string_view> pieces;
  // -1 means no run is open. In "ab, c" the run opened at 0 is closed by the comma at 2, and the
  // one opened at 4 lasts to the end.
  std::int32_t start = -1;
  for (std::int32_t i = 0; i < length;) {
    const std::int32_t at = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    const bool inside = c >= 0 && is_word_character(static_cast<char32_t>(c));
    if (inside && start < 0) {
      start = at;
    } else if (!inside && start >= 0) {
      // The run ends at `at`, where the separator starts; `i` already stands behind the separator.
      pieces.push_back(
          utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
      start = -1;
    }
  }
  // No separator follows a run that reaches the end of the text, so it is closed here.
  if (start >= 0) {
    pieces.push_back(utf8.substr(static_cast<std::size_t>(start)));
  }
  return pieces;
}

WordCharacterCounts count_word_characters(std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  WordCharacterCounts counts;
  for (std::int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c >= 0) {
      // The two tests are independent, so "Ⅻ" adds one to both counts.
      counts.letters += is_letter(c) ? 1 : 0;
      counts.numbers += is_number(c) ? 1 : 0;
    }
  }
  return counts;
}

}  // namespace mirevast::base
