#pragma once
// The backup file: "MRVSBAK1", a 16-byte salt, a 12-byte nonce, the AES-256-GCM ciphertext of a
// plain SQLite database file and the 16-byte tag; n + 52 bytes for a database of n bytes.

#include <cstdint>
#include <expected>
#include <functional>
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

// The largest plain image this build seals, and with it the largest backup it makes:
// sqlite3_serialize hands the image over in one sqlite3_malloc64 block, and SQLite refuses a
// block of 0x7fffff00 bytes or more. A larger file is no backup of this build.
inline constexpr std::uint64_t kLargestPlainImage = 0x7fffff00 - 1;
inline constexpr std::uint64_t kLargestBackup = kHeaderSize + kLargestPlainImage + kTagSize;

// Fills the whole span with the backup's next bytes.
using ReadBackupBytes = std::function<std::expected<void, BackupError>(std::span<std::uint8_t>)>;

// Fresh salt and nonce from the system's random source for every call.
std::expected<std::vector<std::uint8_t>, BackupError> seal_backup(
    std::span<const std::uint8_t> plain, std::string_view passphrase);

// The plain database inside a backup of `size` bytes, read front to back through `read`, once
// the tag has verified and it begins with the SQLite header. A size no backup of this build
// has is refused before anything is read; the body is read straight into the buffer it is
// decrypted in, so the file is held once, not twice.
std::expected<WipedBytes, BackupError> open_backup(std::uint64_t size, const ReadBackupBytes& read,
                                                   std::string_view passphrase);

}  // namespace mirevast::backup
