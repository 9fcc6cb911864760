/*
 * Copies text byte by byte and inserts a zero-width space once a run without white space has
 * reached kLongRun characters. Bytes that start a UTF-8 character are counted and continuation
 * bytes only copied, so a break cannot split a character. The code point is decoded only when a
 * break is due.
 */
#include "base/long_words.hpp"

#include <cstdint>

namespace mirevast::base {

namespace {

constexpr std::string_view kBreak = "\u200b";

bool starts_character(unsigned char byte) {
  return (byte & 0xC0) != 0x80;
}

// The code point that starts at `pos`, for the few that must stay with the one before.
std::uint32_t code_point_at(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) {
    // Positions past the end read as 0, so a character cut off by the end of the text is still
    // decoded within bounds.
    return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) & 0x3Fu : 0u;
  };
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    return lead;
  }
  if (lead < 0xE0) {
    return ((lead & 0x1Fu) << 6) | byte(1);
  }
  if (lead < 0xF0) {
    return ((lead & 0x0Fu) << 12) | (byte(1) << 6) | byte(2);
  }
  return ((lead & 0x07u) << 18) | (byte(1) << 12) | (byte(2) << 6) | byte(3);
}

bool joins_the_one_before(std::uint32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D ||
         (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x1F3FB && c <= 0x1F3FF);
}

bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::string with_breaks_in_long_words(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / kLongRun * kBreak.size());
  std::size_t run = 0;  // characters since white space or the last break
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (is_white_space(c)) {
      run = 0;
    } else if (starts_character(static_cast<unsigned char>(c))) {
      // The run stays at or above its limit while joining characters follow, so the break waits
      // for the next character that does not join. In 130 ASCII letters, breaks come before the
      // 65th and the 129th.
      if (run >= kLongRun && !joins_the_one_before(code_point_at(text, pos))) {
        out += kBreak;
        run = 0;
      }
      ++run;
    }
    out += c;
  }
  return out;
}

}  // namespace mirevast::base
