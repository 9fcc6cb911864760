/*
 * Walks text one code point at a time to find, drop or count characters. Dropping repairs the
 * UTF-8 first, so each lead byte then tells the true length of its character. Cutting comes last,
 * so dropped characters do not count toward the limit.
 */
#include "base/echoed_value.hpp"

#include "base/utf8.hpp"

namespace mirevast::base {

namespace {

constexpr std::string_view kCut = "…";

// The character that starts at `at` of valid UTF-8 and its length in bytes.
std::pair<char32_t, std::size_t> decode_at(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // The shift masks the length bits off the lead byte. For three bytes the mask is 0x0F, so E2 80
  // A6 becomes 0x2026.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  // The bound on the size matters for text that was not repaired first: a last character cut short
  // is not read past the end.
  for (std::size_t i = 1; i < length && at + i < text.size(); ++i) {
    c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  }
  return {c, length};
}

}  // namespace

bool is_control_character(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool has_control_characters(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto [c, length] = decode_at(text, at);
    if (is_control_character(c)) {
      return true;
    }
    at += length;
  }
  return false;
}

std::string without_control_characters(std::string_view text) {
  const std::string valid = to_valid_utf8(text);
  std::string kept;
  kept.reserve(valid.size());
  for (std::size_t at = 0; at < valid.size();) {
    const auto [c, length] = decode_at(valid, at);
    if (!is_control_character(c)) {
      kept.append(valid, at, length);
    }
    at += length;
  }
  return kept;
}

std::string echoed_value(std::string_view text) {
  std::string shown = without_control_characters(text);
  std::size_t characters = 0;
  for (std::size_t at = 0; at < shown.size(); at += decode_at(shown, at).second) {
    // Tested before counting, so a text of exactly 80 characters stays whole. `at` is the start of
    // a character here, so the cut splits none.
    if (characters == kLongestEcho) {
      shown.replace(at, std::string::npos, kCut);
      return shown;
    }
    ++characters;
  }
  return shown;
}

}  // namespace mirevast::base
