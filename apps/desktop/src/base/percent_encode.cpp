/*
 * Encodes byte by byte, so a character of several UTF-8 bytes gives several groups: "ü" (C3 BC)
 * becomes "%C3%BC".
 */
#include "base/percent_encode.hpp"

namespace mirevast::base {

namespace {

bool is_unreserved_byte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string percent_encode_component(std::string_view text) {
  static constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char raw : text) {
    // Where char is signed, a byte from 0x80 up would otherwise give a negative index into
    // kDigits.
    const auto c = static_cast<unsigned char>(raw);
    if (is_unreserved_byte(c)) {
      out += raw;
    } else {
      out += '%';
      out += kDigits[c >> 4];
      out += kDigits[c & 0x0F];
    }
  }
  return out;
}

}  // namespace mirevast::base
