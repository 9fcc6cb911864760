/*
 * Splits a query into decoded pairs, in the order given and with repeated keys kept. Splitting
 * comes before decoding, so an escaped "%26" or "%3D" ends up as data and not as a separator.
 */
#include "base/form_query.hpp"

#include "base/utf8.hpp"

namespace mirevast::base {

namespace {

// The digit's value, or -1 for any other character, so the caller can test and convert with the
// same function.
int hex_value(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

}  // namespace

std::string form_decode_component(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      bytes += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
               hex_value(text[i + 2]) >= 0) {
      // "%2F" gives 2 * 16 + 15 = 47, the slash.
      bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  // Escapes stand for bytes, not characters: "%C3%BC" is one letter only once both are decoded, so
  // UTF-8 is checked last.
  return to_valid_utf8(bytes);
}

std::vector<std::pair<std::string, std::string>> form_query_pairs(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> pairs;
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view piece = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
    if (piece.empty()) {
      continue;
    }
    const std::size_t equals = piece.find('=');
    const std::string_view key = piece.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view{} : piece.substr(equals + 1);
    pairs.emplace_back(form_decode_component(key), form_decode_component(value));
  }
  return pairs;
}

}  // namespace mirevast::base
