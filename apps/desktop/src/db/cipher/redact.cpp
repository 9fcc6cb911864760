/*
 * Masks keys in a text in two passes: raw hex literals first, then the given secret in what
 * remains.
 */
#include "db/cipher/redact.hpp"

#include <cctype>

namespace mirevast::db::cipher {
namespace {

// Shorter literals, such as x'00ff', stay readable.
constexpr std::size_t kMinimumHexDigits = 16;

// Length of the literal x'<hex>' starting at `at`, or 0.
std::size_t raw_key_literal_at(std::string_view text, std::size_t at) {
  if (at + 2 > text.size() || (text[at] != 'x' && text[at] != 'X') || text[at + 1] != '\'') {
    return 0;
  }
  std::size_t end = at + 2;
  while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])))
    ++end;
  const std::size_t digits = end - at - 2;
  if (digits < kMinimumHexDigits)
    return 0;
  // A literal without its closing quote, as in a truncated message, is masked too: 16 digits give
  // length 19 with the quote and 18 without.
  return end < text.size() && text[end] == '\'' ? end + 1 - at : end - at;
}

std::string without_secret(std::string_view text, std::string_view secret) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(secret); at != std::string_view::npos;
       at = text.find(secret, from)) {
    out.append(text.substr(from, at - from)).append("…");
    from = at + secret.size();
  }
  return out.append(text.substr(from));
}

}  // namespace

std::string redact_key_text(std::string_view text, std::string_view secret) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t length = raw_key_literal_at(text, at)) {
      out += "x'…'";
      at += length;
    } else {
      out += text[at++];
    }
  }
  // An empty secret must not reach without_secret: it would match at every position without moving
  // on, and the loop would not end.
  return secret.empty() ? out : without_secret(out, secret);
}

}  // namespace mirevast::db::cipher
