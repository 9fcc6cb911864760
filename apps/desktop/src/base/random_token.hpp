#pragma once
// Unguessable tokens from the operating system's random source: lowercase hexadecimal digits,
// two per byte, or letters and digits drawn uniformly.

#include <cstddef>
#include <optional>
#include <string>

namespace mirevast::base {

// None when the random source fails.
std::optional<std::string> random_hex_token(std::size_t bytes);

// `length` characters, each of A–Z, a–z and 0–9 with equal chance (bytes that would favour
// some characters are drawn again); none when the random source fails.
std::optional<std::string> random_alphanumeric_token(std::size_t length);

}  // namespace mirevast::base
