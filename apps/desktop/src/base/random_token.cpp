#include "base/random_token.hpp"

#include <openssl/rand.h>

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

}  // namespace mirevast::base
