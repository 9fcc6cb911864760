/*
 * Opens a backup file and reads it from front to back. The reader owns its descriptor, closes it
 * on destruction and passes it on when moved. The size is taken once, when the file is opened, and
 * later reads do not update it.
 */
#include "domains/backup/backup_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/file_error_text.hpp"

namespace mirevast::backup {

namespace {

// The kind of file behind an open descriptor: only a regular file may be read.
std::expected<std::uint64_t, BackupError> regular_file_size(int fd) {
  // Asks the open descriptor and not the path, so the answer concerns the very file that will be
  // read.
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    return std::unexpected(file_failure(platform::last_system_error()));
  }
  // Opening a directory read-only succeeds, so it has to be caught here to be reported as a file
  // error and not as a file that is no backup.
  if (S_ISDIR(info.st_mode)) {
    return std::unexpected(file_failure(std::make_error_code(std::errc::is_a_directory)));
  }
  if (!S_ISREG(info.st_mode)) {
    return std::unexpected(backup_failure(BackupError::Kind::not_a_backup));
  }
  return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace

std::expected<BackupReader, BackupError> BackupReader::open(const std::filesystem::path& path) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    return std::unexpected(file_failure(platform::last_system_error()));
  }
  auto size = regular_file_size(fd);
  // No BackupReader owns the descriptor yet, so it must be closed by hand.
  if (!size) {
    ::close(fd);
    return std::unexpected(size.error());
  }
  return BackupReader(fd, *size);
}

// The source is left with -1, which its destructor skips; otherwise the descriptor would be closed
// twice.
BackupReader::BackupReader(BackupReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

BackupReader::~BackupReader() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

std::expected<void, BackupError> BackupReader::read(std::span<std::uint8_t> into) {
  for (std::size_t done = 0; done < into.size();) {
    const ssize_t n = ::read(fd_, into.data() + done, into.size() - done);
    // A signal interrupted the call before any byte arrived, so the same read is tried again.
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      return std::unexpected(file_failure(platform::last_system_error()));
    }
    // The file ended before the span was full, for instance because it shrank after its size was
    // taken.
    if (n == 0) {
      return std::unexpected(backup_failure(BackupError::Kind::not_a_backup));
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace mirevast::backup
