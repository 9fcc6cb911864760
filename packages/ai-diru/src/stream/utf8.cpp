/*
 * Finds and repairs invalid UTF-8, cuts text at character boundaries and trims Unicode white
 * space. Fault search and trimming both rest on sequence_length, which judges one sequence at a
 * time, while skip_ascii hurries the search over plain text.
 */
#include "ai_diru/stream/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace mirevast::ai {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Length of the sequence at text[at] when valid; otherwise 0, with bad set to the length of
// its maximal invalid part (at least 1).
std::size_t sequence_length(std::string_view text, std::size_t at, std::size_t& bad) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // Stray continuation bytes, and leads that could only start overlong or out-of-range forms,
  // match no branch and count as one bad byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The second byte has tighter bounds here: after E0 a lower one would be overlong, after ED a
    // higher one would be a surrogate.
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // Likewise, F0 with a lower second byte is overlong, and F4 with a higher one passes U+10FFFF.
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    bad = 1;
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (at + i >= text.size()) {
      // The text ends inside a sequence: E2 82 at the end gives bad 2, so both bytes share one
      // replacement.
      bad = i;
      return 0;
    }
    const auto byte = static_cast<unsigned char>(text[at + i]);
    const bool in_range = i == 1 ? (byte >= low && byte <= high) : is_continuation(byte);
    if (!in_range) {
      // The offending byte is left out and examined again as a possible start: E2 41 gives bad 1
      // and keeps the "A".
      bad = i;
      return 0;
    }
  }
  return length;
}

// Index of the first byte at or after from that is not ASCII, eight bytes at a time.
std::size_t skip_ascii(std::string_view text, std::size_t from) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  while (from + 8 <= text.size()) {
    std::uint64_t word = 0;
    // Copying avoids an unaligned read. The mask only tells that some byte is not ASCII; the loop
    // below finds which.
    std::memcpy(&word, text.data() + from, 8);
    if ((word & kHighBits) != 0) {
      break;
    }
    from += 8;
  }
  while (from < text.size() && static_cast<unsigned char>(text[from]) < 0x80) {
    ++from;
  }
  return from;
}

std::optional<Utf8Fault> fault_from(std::string_view text, std::size_t at) {
  while (true) {
    at = skip_ascii(text, at);
    if (at >= text.size()) {
      return std::nullopt;
    }
    std::size_t bad = 0;
    const std::size_t length = sequence_length(text, at, bad);
    if (length == 0) {
      return Utf8Fault{at, bad};
    }
    at += length;
  }
}

bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The code point of the valid sequence text[at, at + length).
char32_t decode(std::string_view text, std::size_t at, std::size_t length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // The shift leaves the lead's payload bits: for E3 80 80 the length 3 gives mask 0x0F, so 3,
  // then two shifts by six make 0x3000.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  }
  return c;
}

// Byte length of the white space character that starts at text[at], or 0.
std::size_t leading_space(std::string_view text, std::size_t at) {
  std::size_t bad = 0;
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80 ? 1 : sequence_length(text, at, bad);
  return length != 0 && is_unicode_space(decode(text, at, length)) ? length : 0;
}

// Byte length of the white space character that ends text, or 0.
std::size_t trailing_space(std::string_view text) {
  // Needs text that is not empty, or the subtraction wraps; trim_unicode_space checks this. The
  // walk back passes at most three continuation bytes, the most a sequence can have.
  std::size_t start = text.size() - 1;
  while (start > 0 && text.size() - start < 4 &&
         is_continuation(static_cast<unsigned char>(text[start]))) {
    --start;
  }
  const std::size_t length = leading_space(text, start);
  // The character must reach exactly to the end; a space followed by a stray continuation byte is
  // not trailing space.
  return start + length == text.size() ? length : 0;
}

}  // namespace

std::optional<Utf8Fault> find_utf8_fault(std::string_view text) {
  return fault_from(text, 0);
}

// The first fault must come from the same text. Valid stretches are copied unchanged and each
// fault becomes one replacement, so the result can be longer than the input.
std::string to_valid_utf8(std::string_view text, Utf8Fault first_fault) {
  std::string out;
  out.reserve(text.size() + kReplacement.size());
  std::size_t at = 0;
  std::optional<Utf8Fault> fault = first_fault;
  while (fault) {
    out.append(text.substr(at, fault->offset - at));
    out.append(kReplacement);
    at = fault->offset + fault->length;
    fault = fault_from(text, at);
  }
  out.append(text.substr(at));
  return out;
}

std::size_t utf8_floor(std::string_view text, std::size_t limit) {
  if (limit >= text.size()) {
    return text.size();
  }
  std::size_t cut = limit;
  // Backs up to the start of a character: for bytes 61 C3 A9 and limit 2, the cut moves from A9 to
  // 1 and keeps only "a".
  while (cut > 0 && is_continuation(static_cast<unsigned char>(text[cut]))) {
    --cut;
  }
  return cut;
}

// Trimming stops at an invalid sequence, which has length 0 and so never counts as space.
std::string_view trim_unicode_space(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = leading_space(text, 0);
    if (length == 0) {
      break;
    }
    text.remove_prefix(length);
  }
  while (!text.empty()) {
    const std::size_t length = trailing_space(text);
    if (length == 0) {
      break;
    }
    text.remove_suffix(length);
  }
  return text;
}

}  // namespace mirevast::ai
