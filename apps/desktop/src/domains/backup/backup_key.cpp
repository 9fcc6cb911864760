/*
 * Derives the key for sealing and opening a backup from its passphrase and salt with Argon2id.
 */
#include "domains/backup/backup_key.hpp"

#include <argon2.h>

namespace mirevast::backup {

namespace {

// These costs are not stored in the backup file. Changing any of them yields a different key, and
// existing backups would no longer open.
constexpr std::uint32_t kTimeCost = 2;
constexpr std::uint32_t kMemoryKib = 19456;
constexpr std::uint32_t kLanes = 1;

}  // namespace

std::expected<WipedBytes, BackupError> derive_backup_key(
    std::string_view passphrase, std::span<const std::uint8_t, kSaltSize> salt) {
  WipedBytes key(kBackupKeySize);
  const int rc =
      argon2id_hash_raw(kTimeCost, kMemoryKib, kLanes, passphrase.data(), passphrase.size(),
                        salt.data(), salt.size(), key.data(), key.size());
  if (rc != ARGON2_OK) {
    return std::unexpected(backup_failure(BackupError::Kind::encryption));
  }
  return key;
}

}  // namespace mirevast::backup
