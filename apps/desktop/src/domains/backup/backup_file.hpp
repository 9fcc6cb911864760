#pragma once
// The backup file: "MRVSBAK1", a 16-byte salt, a 12-byte nonce, the AES-256-GCM ciphertext of a
// plain SQLite database file and the 16-byte tag; n + 52 bytes for a database of n bytes.

#include <cstdint>
#include <expected>
#include <span>
#include <string_view>
#include <vector>

#include "domains/backup/backup_error.hpp"
#include "domains/backup/wiped_bytes.hpp"

namespace mirevast::backup {

inline constexpr std::string_view kBackupMagic = "MRVSBAK1";
inline constexpr std::size_t kNonceSize = 12;
inline constexpr std::size_t kTagSize = 16;
inline constexpr std::size_t kHeaderSize = 36;  // magic, salt, nonce

// Fresh salt and nonce from the system's random source for every call.
std::expected<std::vector<std::uint8_t>, BackupError> seal_backup(
    std::span<const std::uint8_t> plain, std::string_view passphrase);

// The plain database inside, once the tag has verified and it begins with the SQLite header.
std::expected<WipedBytes, BackupError> open_backup(std::span<const std::uint8_t> file,
                                                   std::string_view passphrase);

}  // namespace mirevast::backup
