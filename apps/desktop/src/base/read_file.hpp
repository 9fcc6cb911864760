#pragma once
// Reading a whole file into memory, telling a missing file apart from every other failure by
// the error code (std::errc::no_such_file_or_directory).

#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace mirevast::base {

// The file's bytes; a folder or other non-regular file fails with EISDIR or EINVAL.
std::expected<std::string, std::error_code> read_whole_file(const std::filesystem::path& path);

}  // namespace mirevast::base
