#pragma once
// A restore in two steps: staging checks a backup and leaves its database in the data folder,
// encrypted under the device's database key; the next start moves it in place of the live
// database before anything opens it.

#include <expected>
#include <filesystem>
#include <string_view>

#include "db/cipher/key.hpp"
#include "domains/backup/backup_error.hpp"

namespace mirevast::backup {

inline constexpr std::string_view kPendingRestoreName = "restore-pending.db";

// Opens and checks the backup and stages its database. A path holding a NUL is refused before
// anything is opened. A failure leaves any earlier staged restore as it was.
std::expected<void, BackupError> restore_from_backup(std::string_view passphrase,
                                                     const std::filesystem::path& backup_path,
                                                     const std::filesystem::path& data_dir,
                                                     const db::cipher::Key& device_key);

bool has_pending_restore(const std::filesystem::path& data_dir);

// At start, before the database is opened. Every step is a rename, so an interruption leaves
// either the old live database or the staged file; the next start finishes the work. Once the
// restored database is in place, pre-restore copies beyond the newest three are deleted.
std::expected<void, BackupError> apply_pending_restore(const std::filesystem::path& data_dir);

}  // namespace mirevast::backup
