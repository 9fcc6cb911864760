/*
 * Both functions turn bytes from OpenSSL's RAND_bytes into text and return none as soon as a draw
 * fails, so a partial token never reaches the caller.
 */
#include "base/random_token.hpp"

#include <openssl/rand.h>

#include <string_view>
#include <vector>

namespace mirevast::base {

std::optional<std::string> random_hex_token(std::size_t bytes) {
  std::vector<unsigned char> drawn(bytes);
  if (RAND_bytes(drawn.data(), static_cast<int>(drawn.size())) != 1) {
    return std::nullopt;
  }
  constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes * 2);
  for (unsigned char b : drawn) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0f];
  }
  return out;
}

std::optional<std::string> random_alphanumeric_token(std::size_t length) {
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // 248 = 4 × 62: a byte below it maps onto the alphabet without favouring any character.
  constexpr unsigned kUnbiasedBelow = 248;
  std::string out;
  out.reserve(length);
  // The 16 spare bytes make up for rejected ones (8 values in 256), so a short token seldom needs
  // a second draw.
  std::vector<unsigned char> drawn(length + 16);
  while (out.size() < length) {
    if (RAND_bytes(drawn.data(), static_cast<int>(drawn.size())) != 1) {
      return std::nullopt;
    }
    for (unsigned char b : drawn) {
      if (b < kUnbiasedBelow && out.size() < length) {
        // Four byte values lead to each character: 0, 62, 124 and 186 all give "A".
        out += kAlphabet[b % kAlphabet.size()];
      }
    }
  }
  return out;
}

}  // namespace mirevast::base
