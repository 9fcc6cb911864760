#include "domains/backup/nul_free_path.hpp"

namespace mirevast::backup {

std::expected<void, BackupError> require_nul_free(const std::filesystem::path& path) {
  if (path.native().find('\0') != std::filesystem::path::string_type::npos) {
    return std::unexpected(backup_failure(BackupError::Kind::path_refused));
  }
  return {};
}

}  // namespace mirevast::backup
