#pragma once
// Writing a file so that it is either the old file or the whole new one: the bytes go to a
// temporary file beside the destination (".<name>.partial-XXXXXX"), are flushed, and a rename
// puts them in place. A process killed in between leaves the temporary file, which the next
// start removes.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>

namespace mirevast::base {

// Creates missing parent folders. Fails with the operating system's error; the destination is
// then untouched and no temporary file stays.
std::expected<void, std::error_code> replace_file(const std::filesystem::path& destination,
                                                  std::span<const std::uint8_t> bytes);

// Creates or truncates `path`, writes the bytes and flushes them to disk, for a caller that
// renames the file into place itself.
std::expected<void, std::error_code> write_file_synced(const std::filesystem::path& path,
                                                       std::span<const std::uint8_t> bytes);

// Creates `path` only when nothing of that name exists (EEXIST otherwise, the existing file
// untouched), readable by the owner alone, and writes and flushes the bytes; a write that fails
// removes the file again.
std::expected<void, std::error_code> create_new_file(const std::filesystem::path& path,
                                                     std::span<const std::uint8_t> bytes);

// Copies the file at `from` into `path` (created or truncated) and flushes it to disk. A disk
// without room fails with ENOSPC: the standard library's copy tells that short write as a mere
// input/output error.
std::expected<void, std::error_code> copy_file_synced(const std::filesystem::path& from,
                                                      const std::filesystem::path& path);

// Flushes what was written to `path` to disk, for a file written by other means.
std::expected<void, std::error_code> sync_file(const std::filesystem::path& path);

// Makes a finished rename in `folder` survive a power loss.
void sync_folder(const std::filesystem::path& folder);

// Whether a file name is one of replace_file's temporary files.
bool is_replace_leftover(std::string_view file_name);

// Removes the temporary files that replace_file left in `folder` (not below it); how many. Only
// for a folder nothing writes into at the same time, so at start-up.
std::size_t remove_replace_leftovers(const std::filesystem::path& folder);

}  // namespace mirevast::base
