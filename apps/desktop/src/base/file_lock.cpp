/*
 * Holds a flock lock through an open descriptor that the value owns. Waiting and non-waiting calls
 * share one helper that opens the path and asks for the lock; closing the descriptor gives it up.
 * Each call opens the path anew, so two exclusive locks on it conflict even within one process.
 */
#include "base/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace mirevast::base {

namespace {

// Reads errno, so it must run before another call can change it.
std::error_code lock_error() {
  return {errno, std::generic_category()};
}

int open_for_lock(const std::filesystem::path& path) {
  // Tried as a folder first: a file fails with ENOTDIR and a missing path with ENOENT, and both go
  // on to the second open. Other errors are final.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 || (errno != ENOTDIR && errno != ENOENT)) {
    return fd;
  }
  // A symbolic link as the last part of the path is refused here. The mode applies only to a file
  // this call makes.
  return ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// The lock on a fresh descriptor; nullopt when `wait` is false and another holds it.
std::expected<std::optional<int>, std::error_code> lock(const std::filesystem::path& path,
                                                        FileLock::Mode mode, bool wait) {
  const int fd = open_for_lock(path);
  if (fd < 0) {
    return std::unexpected(lock_error());
  }
  const int operation = (mode == FileLock::Mode::shared ? LOCK_SH : LOCK_EX) | (wait ? 0 : LOCK_NB);
  while (::flock(fd, operation) != 0) {
    // Kept before close, which may overwrite errno.
    const int error = errno;
    if (error == EINTR) {
      // A signal interrupted the call; the lock is simply asked for again.
      continue;
    }
    ::close(fd);
    if (error == EWOULDBLOCK) {
      return std::optional<int>();
    }
    return std::unexpected(std::error_code(error, std::generic_category()));
  }
  return std::optional<int>(fd);
}

}  // namespace

std::expected<FileLock, std::error_code> FileLock::take(const std::filesystem::path& path,
                                                        Mode mode) {
  auto taken = lock(path, mode, true);
  if (!taken) {
    return std::unexpected(taken.error());
  }
  // Without LOCK_NB there is no "held by another" answer, so the inner optional holds a
  // descriptor.
  return FileLock(**taken);
}

std::expected<std::optional<FileLock>, std::error_code> FileLock::try_take(
    const std::filesystem::path& path, Mode mode) {
  auto taken = lock(path, mode, false);
  if (!taken) {
    return std::unexpected(taken.error());
  }
  if (!*taken) {
    return std::optional<FileLock>();
  }
  return std::optional<FileLock>(FileLock(**taken));
}

// The source is left with -1, so the descriptor is closed only once.
FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() {
  if (fd_ >= 0) {
    ::close(fd_);  // releases the lock
  }
}

}  // namespace mirevast::base
