#pragma once
// A path the user gave: the system calls read it only up to its first NUL, so a path holding
// one would be checked as one file and then used as another.

#include <expected>
#include <filesystem>

#include "domains/backup/backup_error.hpp"

namespace mirevast::backup {

// Refused with path_refused when the path holds a NUL.
std::expected<void, BackupError> require_nul_free(const std::filesystem::path& path);

}  // namespace mirevast::backup
