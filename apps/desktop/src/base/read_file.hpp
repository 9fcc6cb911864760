#pragma once
// Reading a whole file into memory, telling a missing file apart from every other failure by
// the error code (std::errc::no_such_file_or_directory), and a file beyond the caller's limit
// by std::errc::file_too_large, before it is read; or reading it piece by piece, so that a
// large one is never held whole.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace mirevast::base {

// The file's bytes; a folder or other non-regular file fails with EISDIR or EINVAL.
std::expected<std::string, std::error_code> read_whole_file(const std::filesystem::path& path);
// The same for a file of at most `limit` bytes.
std::expected<std::string, std::error_code> read_whole_file(const std::filesystem::path& path,
                                                            std::size_t limit);

// Hands the file's bytes to `take` in order, at most `piece` bytes at a time; the first failure
// of the opening or a read.
std::expected<void, std::error_code> read_file_in_pieces(
    const std::filesystem::path& path, std::size_t piece,
    const std::function<void(std::string_view)>& take);

}  // namespace mirevast::base
