#include "db/start_lock.hpp"

#include <thread>

namespace mirevast::db {

namespace {

constexpr auto kLookAgain = std::chrono::milliseconds(20);

}  // namespace

std::expected<StartLock, std::error_code> StartLock::take(const std::filesystem::path& data_dir,
                                                          std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    auto lock =
        base::FileLock::try_take(data_dir / kStartLockFileName, base::FileLock::Mode::exclusive);
    if (!lock) {
      return std::unexpected(lock.error());
    }
    if (*lock) {
      return StartLock(std::move(**lock));
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return std::unexpected(std::make_error_code(std::errc::timed_out));
    }
    std::this_thread::sleep_for(kLookAgain);
  }
}

}  // namespace mirevast::db
