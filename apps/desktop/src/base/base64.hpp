#pragma once
// Base64 in the standard alphabet with padding (RFC 4648, section 4): the one form the program
// writes (blobs in exports, script digests) and reads (signatures, keys).

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::base {

std::string base64_encode(std::span<const std::uint8_t> bytes);

inline std::string base64_encode(std::string_view bytes) {
  return base64_encode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// Strict: the standard alphabet only, padded to a multiple of four, unused bits zero, no white
// space; anything else is none.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);
// The same, with what is wrong (English): "invalid symbol at offset 12", ...
std::expected<std::vector<std::uint8_t>, std::string> base64_decode_described(
    std::string_view text);

}  // namespace mirevast::base
