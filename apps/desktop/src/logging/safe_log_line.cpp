#include "logging/safe_log_line.hpp"

#include <optional>

#include "base/utf8.hpp"

namespace mirevast::logging {

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

// The control character that starts at `at`, or none: C0 and DEL as one byte, C1 (U+0080 to
// U+009F) as its two UTF-8 bytes.
std::optional<unsigned> control_at(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x20 || byte == 0x7F) {
    return byte;
  }
  if (byte == 0xC2 && at + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[at + 1]);
    if (next >= 0x80 && next <= 0x9F) {
      return next;
    }
  }
  return std::nullopt;
}

std::string escaped(unsigned control) {
  switch (control) {
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      return {'\\', 'u', '0', '0', kHexDigits[control >> 4], kHexDigits[control & 0xF]};
  }
}

// The written form of the character at `at`, and where the next one starts.
std::string next_piece(std::string_view text, std::size_t& at) {
  if (const auto control = control_at(text, at)) {
    at += *control < 0x80 ? 1 : 2;
    return escaped(*control);
  }
  const std::size_t start = at;
  at = base::next_char_boundary(text, at);
  return std::string(text.substr(start, at - start));
}

}  // namespace

std::string safe_log_line(std::string_view line) {
  std::string out;
  // The longest written prefix that still leaves room for the marker.
  std::size_t room_for_marker = 0;
  for (std::size_t at = 0; at < line.size();) {
    const std::string piece = next_piece(line, at);
    if (out.size() + piece.size() > kLongestLogLine) {
      out.resize(room_for_marker);
      out += kLogLineCutMarker;
      return out;
    }
    out += piece;
    if (out.size() + kLogLineCutMarker.size() <= kLongestLogLine) {
      room_for_marker = out.size();
    }
  }
  return out;
}

}  // namespace mirevast::logging
