/*
 * Draws ids and tokens from one random engine per thread, seeded on that thread's first use, so
 * that callers need no lock.
 */
#include "support/hosted/random_text.hpp"

#include <array>
#include <cstdint>
#include <random>

namespace mirevast::testing::hosted {

namespace {

std::mt19937_64& generator() {
  thread_local std::mt19937_64 engine{std::random_device{}()};
  return engine;
}

}  // namespace

std::string random_token(std::size_t length) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Both bounds are included, hence the "- 1": the 62 characters have the indexes 0 to 61.
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string token(length, '\0');
  for (char& c : token) {
    c = kAlphabet[pick(generator())];
  }
  return token;
}

std::string random_uuid() {
  std::array<std::uint8_t, 16> bytes{};
  std::uniform_int_distribution<int> byte(0, 255);
  for (auto& b : bytes) {
    b = static_cast<std::uint8_t>(byte(generator()));
  }
  // The upper half is replaced and the lower stays random: 0xab becomes 0x4b.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
  // Only the top two bits are fixed: 0xff becomes 0xbf.
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static constexpr std::string_view kHex = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Dashes before these bytes give groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) {
      text += '-';
    }
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0f];
  }
  return text;
}

}  // namespace mirevast::testing::hosted
