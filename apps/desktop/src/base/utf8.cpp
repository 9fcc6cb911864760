/*
 * Checks, measures, cuts and repairs UTF-8. The validating functions share one scan, fault_from,
 * which skips ASCII quickly and tests every other sequence in full. Utf8Check runs that scan over
 * pieces and carries an unfinished sequence from one piece to the next in cut_. The boundary and
 * length functions only tell continuation bytes from others and do not validate.
 */
#include "base/utf8.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace mirevast::base {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Continuation bytes have the top bits 10, that is 0x80 to 0xBF.
bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

bool is_continuation(char byte) {
  return is_continuation(static_cast<unsigned char>(byte));
}

// Length of the sequence at text[at] when valid; otherwise 0, with bad set to the length of
// its maximal invalid part (at least 1).
std::size_t sequence_length(std::string_view text, std::size_t at, std::size_t& bad) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  // Bounds for the second byte only. They narrow after four lead bytes: E0 and F0 to refuse
  // overlong forms, ED to refuse surrogates, F4 to stay at or below U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // C0 and C1 could only begin overlong forms, so they fall through to the last branch with stray
  // continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    bad = 1;
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (at + i >= text.size()) {
      bad = i;
      return 0;
    }
    const auto byte = static_cast<unsigned char>(text[at + i]);
    const bool in_range = i == 1 ? (byte >= low && byte <= high) : is_continuation(byte);
    if (!in_range) {
      // The byte that does not fit is not counted, as it may begin a character itself: in E2 82 41
      // the bad part is 2 bytes and the "A" survives.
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
    // Copied because the address need not be aligned; byte order does not matter to a test for any
    // high bit.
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

// `at` must be where a sequence begins, or a continuation byte there is reported as a fault.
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

}  // namespace

bool is_char_boundary(std::string_view text, std::size_t pos) {
  return pos == text.size() || (pos < text.size() && !is_continuation(text[pos]));
}

// From the text's end this gives size + 1, which is what ends the search loop in text_match.cpp.
std::size_t next_char_boundary(std::string_view text, std::size_t pos) {
  ++pos;
  while (pos < text.size() && is_continuation(text[pos])) {
    ++pos;
  }
  return pos;
}

std::size_t utf8_length(std::string_view text) {
  std::size_t chars = 0;
  for (char byte : text) {
    chars += is_continuation(byte) ? 0 : 1;
  }
  return chars;
}

std::string_view utf8_prefix(std::string_view text, std::size_t chars) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size() && seen < chars; ++seen) {
    end = next_char_boundary(text, end);
  }
  return text.substr(0, end);
}

// Moves back to the start of the character that `limit` falls in: for "aé", three bytes, a limit
// of 2 gives 1.
std::size_t utf8_floor(std::string_view text, std::size_t limit) {
  if (limit >= text.size()) {
    return text.size();
  }
  std::size_t cut = limit;
  while (cut > 0 && is_continuation(text[cut])) {
    --cut;
  }
  return cut;
}

std::optional<Utf8Fault> find_utf8_fault(std::string_view text) {
  return fault_from(text, 0);
}

bool is_valid_utf8(std::string_view text) {
  return !find_utf8_fault(text);
}

// Replaces cut_, so a caller must have dealt with the old one. A fault that reaches the end may be
// only unfinished and is kept for the next piece; one with bytes after it is final.
void Utf8Check::check_from(std::string_view piece, std::size_t at) {
  const std::string_view rest = piece.substr(at);
  const std::optional<Utf8Fault> fault = find_utf8_fault(rest);
  cut_.clear();
  if (!fault) {
    return;
  }
  if (fault->offset + fault->length == rest.size()) {
    cut_.assign(rest.substr(fault->offset));  // a sequence the end cut short
    return;
  }
  valid_ = false;
}

void Utf8Check::add(std::string_view piece) {
  if (!valid_) {
    return;
  }
  if (cut_.empty()) {
    check_from(piece, 0);
    return;
  }
  // A character is at most four bytes: three more finish the cut one, or show it broken.
  const std::size_t taken = std::min<std::size_t>(3, piece.size());
  const std::string joined = cut_ + std::string(piece.substr(0, taken));
  const std::optional<Utf8Fault> fault = find_utf8_fault(joined);
  if (!fault) {
    check_from(piece, taken);
  } else if (fault->offset + fault->length != joined.size()) {
    valid_ = false;
  } else if (taken == piece.size()) {
    cut_ = joined.substr(fault->offset);  // the piece was too short to tell
  } else if (fault->offset < cut_.size()) {
    valid_ = false;
  } else {
    // With E2 82 kept and AC 61 E2 82 AC arriving, the joined five bytes end in a lone E2 at
    // offset 4; 4 - 2 = 2 is where it begins in the piece, and checking resumes there.
    check_from(piece, fault->offset - cut_.size());  // a character begun among the three
  }
}

// Each maximal invalid part becomes one U+FFFD: "a", FF, "b" turns into "a", EF BF BD, "b".
std::string to_valid_utf8(std::string_view text) {
  std::optional<Utf8Fault> fault = find_utf8_fault(text);
  if (!fault) {
    return std::string(text);
  }
  std::string out;
  out.reserve(text.size() + kReplacement.size());
  std::size_t at = 0;
  while (fault) {
    out.append(text.substr(at, fault->offset - at));
    out.append(kReplacement);
    at = fault->offset + fault->length;
    fault = fault_from(text, at);
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace mirevast::base
