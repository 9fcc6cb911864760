#pragma once
// The backup file the user names, opened so that no other kind of file can stall a restore: a
// FIFO opens without waiting for a writer, and only a regular file is read. What is read is
// judged by open_backup, which also bounds how much of it is read.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>

#include "domains/backup/backup_error.hpp"

namespace mirevast::backup {

class BackupReader {
 public:
  // A folder fails as a file error (EISDIR); a FIFO, a device or a socket is no backup.
  static std::expected<BackupReader, BackupError> open(const std::filesystem::path& path);

  BackupReader(BackupReader&& other) noexcept;
  BackupReader& operator=(BackupReader&&) = delete;
  ~BackupReader();

  // The size when the file was opened.
  std::uint64_t size() const { return size_; }
  // Fills the whole span with the file's next bytes; a file that ends early is damaged.
  std::expected<void, BackupError> read(std::span<std::uint8_t> into);

 private:
  BackupReader(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

  int fd_;
  std::uint64_t size_;
};

}  // namespace mirevast::backup
