#pragma once
// The backup key: Argon2id (version 0x13) over the passphrase's UTF-8 bytes as given and a
// 16-byte salt; 19456 KiB, two passes, one lane, 32 bytes out.

#include <cstdint>
#include <expected>
#include <span>
#include <string_view>

#include "domains/backup/backup_error.hpp"
#include "domains/backup/wiped_bytes.hpp"

namespace mirevast::backup {

inline constexpr std::size_t kSaltSize = 16;
inline constexpr std::size_t kBackupKeySize = 32;

std::expected<WipedBytes, BackupError> derive_backup_key(
    std::string_view passphrase, std::span<const std::uint8_t, kSaltSize> salt);

}  // namespace mirevast::backup
