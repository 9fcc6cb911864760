#pragma once
// The lock a start holds on its data folder while it prepares the database: from before it looks
// for the database key until the first migration is done. Two starts at once on a new profile
// would otherwise each make a key, one building the database under its key while the keyring
// keeps the other's; a start that waits here finds the key and the database the first one made.

#include <chrono>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "base/file_lock.hpp"

namespace mirevast::db {

// Beside the database; it stays, empty, so that every start locks the same file.
inline constexpr std::string_view kStartLockFileName = "kelmaro.db.lock";

// Longer than a first start takes, which waits on the keyring and builds the schema; a start
// that held it longer hangs, and the one that waits says so instead of hanging with it.
inline constexpr std::chrono::milliseconds kStartLockWait = std::chrono::minutes(2);

struct StartLockError {
  enum class Kind {
    held,         // another start held it for all of the wait
    in_the_way,   // something that is no plain file lies in its place: `found`
    file_system,  // the system refused to make or lock it: `cause`
  };
  Kind kind = Kind::held;
  std::filesystem::path file{};
  std::filesystem::file_type found = std::filesystem::file_type::none;
  std::error_code cause{};
};

// The German text the start-up shows: the file, what lies there, and what to do; the English
// line for the log.
std::string describe(const StartLockError& error);
std::string log_text(const StartLockError& error);

class StartLock {
 public:
  // Waits while another start holds it, up to `wait`. What lies in the lock's place and is no
  // plain file is left as it is and refused: a lock taken through a link would be one on a file
  // elsewhere, and one on a folder is shared with whatever else locks that folder.
  static std::expected<StartLock, StartLockError> take(
      const std::filesystem::path& data_dir, std::chrono::milliseconds wait = kStartLockWait);

 private:
  explicit StartLock(base::FileLock lock) : lock_(std::move(lock)) {}
  base::FileLock lock_;
};

}  // namespace mirevast::db
