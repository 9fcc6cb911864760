#pragma once
// SHA-256 of a text, as 64 lowercase hexadecimal digits: content hashes of originals, and cache
// keys that must not hold the secret they stand for. A file's is read in pieces, so that a
// large original is never held whole to check it.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace mirevast::base {

std::string sha256_hex(std::string_view bytes);
std::expected<std::string, std::error_code> file_sha256_hex(const std::filesystem::path& file);

}  // namespace mirevast::base
