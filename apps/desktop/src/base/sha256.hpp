#pragma once
// SHA-256 of a text, as 64 lowercase hexadecimal digits: content hashes of originals, and cache
// keys that must not hold the secret they stand for.

#include <string>
#include <string_view>

namespace mirevast::base {

std::string sha256_hex(std::string_view bytes);

}  // namespace mirevast::base
