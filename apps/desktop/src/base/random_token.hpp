#pragma once
// Unguessable tokens from the operating system's random source, written as lowercase
// hexadecimal digits, two per byte.

#include <cstddef>
#include <optional>
#include <string>

namespace mirevast::base {

// None when the random source fails.
std::optional<std::string> random_hex_token(std::size_t bytes);

}  // namespace mirevast::base
