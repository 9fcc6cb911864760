#pragma once
// The lock a start holds on its data folder while it prepares the database: from before it looks
// for the database key until the first migration is done. Two starts at once on a new profile
// would otherwise each make a key, one building the database under its key while the keyring
// keeps the other's; a start that waits here finds the key and the database the first one made.

#include <chrono>
#include <expected>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "base/file_lock.hpp"

namespace mirevast::db {

// Beside the database; it stays, empty, so that every start locks the same file.
inline constexpr std::string_view kStartLockFileName = "kelmaro.db.lock";

// Longer than a first start takes, which waits on the keyring and builds the schema; a start
// that held it longer hangs, and the one that waits says so instead of hanging with it.
inline constexpr std::chrono::milliseconds kStartLockWait = std::chrono::minutes(2);

class StartLock {
 public:
  // Waits while another start holds it, up to `wait`; std::errc::timed_out after that.
  static std::expected<StartLock, std::error_code> take(
      const std::filesystem::path& data_dir, std::chrono::milliseconds wait = kStartLockWait);

 private:
  explicit StartLock(base::FileLock lock) : lock_(std::move(lock)) {}
  base::FileLock lock_;
};

}  // namespace mirevast::db
