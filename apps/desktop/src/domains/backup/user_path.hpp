#pragma once
// A path the user gave: the system calls read it only up to its first NUL, so a path holding
// one would be checked as one file and then used as another; and a relative one would name a
// file in whatever folder the program was started from.

#include <expected>
#include <filesystem>

#include "domains/backup/backup_error.hpp"

namespace mirevast::backup {

// Refused with path_refused when the path holds a NUL, with path_relative when it is not
// absolute.
std::expected<void, BackupError> require_usable_path(const std::filesystem::path& path);

}  // namespace mirevast::backup
