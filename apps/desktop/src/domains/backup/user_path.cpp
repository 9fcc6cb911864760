/*
 * Checks a path by its text alone, without touching the file system; NUL comes first, so a
 * relative path holding one fails as path_refused.
 */
#include "domains/backup/user_path.hpp"

namespace mirevast::backup {

std::expected<void, BackupError> require_usable_path(const std::filesystem::path& path) {
  if (path.native().find('\0') != std::filesystem::path::string_type::npos) {
    return std::unexpected(backup_failure(BackupError::Kind::path_refused));
  }
  if (!path.is_absolute()) {
    return std::unexpected(backup_failure(BackupError::Kind::path_relative));
  }
  return {};
}

}  // namespace mirevast::backup
