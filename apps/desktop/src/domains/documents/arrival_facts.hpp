#pragma once
// What an arriving file is, read once, piece by piece, before anything is claimed for it: its
// content hash, its size and its media type. A file of tens of megabytes is never held whole
// for it.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace mirevast::documents {

struct ArrivalFacts {
  std::string hash;  // SHA-256, 64 lower-case hexadecimal digits
  std::int64_t size = 0;
  std::string media_type;  // media_type_of's judgement
};

// The file system's error when the file cannot be read.
std::expected<ArrivalFacts, std::error_code> read_arrival_facts(
    const std::filesystem::path& file, std::optional<std::string_view> declared_media_type);

}  // namespace mirevast::documents
