#pragma once
// An advisory lock (flock) on a file or folder, held while the value lives. The system drops it
// with the process that held it, killed or not, so a lock never outlives its owner, and one that
// can be taken names a holder that is gone.

#include <expected>
#include <filesystem>
#include <optional>
#include <system_error>

namespace mirevast::base {

class FileLock {
 public:
  enum class Mode { shared, exclusive };

  // Waits for the lock on a folder, or on a file that is made (readable by its owner alone)
  // when missing.
  static std::expected<FileLock, std::error_code> take(const std::filesystem::path& path,
                                                       Mode mode);
  // The same without waiting: nullopt while another holds it.
  static std::expected<std::optional<FileLock>, std::error_code> try_take(
      const std::filesystem::path& path, Mode mode);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace mirevast::base
