#pragma once
// The fixed numbers of the encrypted file format. Files written with these values open in the
// reference implementation's version 4 defaults, and the other way round.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mirevast::db::cipher {

inline constexpr std::size_t kPageSize = 4096;
inline constexpr std::size_t kSaltSize = 16;
inline constexpr std::size_t kKeySize = 32;
inline constexpr std::size_t kIvSize = 16;
inline constexpr std::size_t kHmacSize = 64;
// IV then HMAC, at the end of every page.
inline constexpr std::size_t kReserveSize = kIvSize + kHmacSize;
inline constexpr std::size_t kUsableSize = kPageSize - kReserveSize;

using Salt = std::array<std::uint8_t, kSaltSize>;

inline constexpr int kPassphraseIterations = 256'000;
inline constexpr int kHmacKeyIterations = 2;
inline constexpr std::uint8_t kHmacSaltMask = 0x3a;

// Page 1 of a plain database starts with these 16 bytes; on disk the salt takes their place.
inline constexpr std::string_view kPlainHeader{"SQLite format 3\0", 16};

}  // namespace mirevast::db::cipher
