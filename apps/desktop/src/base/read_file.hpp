#pragma once
// Reading a whole file into memory, telling a missing file apart from every other failure by
// the error code (std::errc::no_such_file_or_directory), and a file beyond the caller's limit
// by std::errc::file_too_large, before it is read.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace mirevast::base {

// The file's bytes; a folder or other non-regular file fails with EISDIR or EINVAL.
std::expected<std::string, std::error_code> read_whole_file(const std::filesystem::path& path);
// The same for a file of at most `limit` bytes.
std::expected<std::string, std::error_code> read_whole_file(const std::filesystem::path& path,
                                                            std::size_t limit);

}  // namespace mirevast::base
