#pragma once
// The file a caller sends, written as its bytes are read into a fresh folder of the data
// folder's "uploads" (a clear-text copy of a statement, a document or a backup, where nothing
// else looks), so that no reader ever holds the whole file. The folder is locked while this
// lives and removed when it goes; a process that dies mid-call leaves a folder nobody holds,
// which the next start sweeps. A write that fails (a full disk) removes the partial file at
// once, so that it keeps no space while the rest of the request is read over.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "base/file_lock.hpp"

namespace mirevast::commands {

class StagedUpload {
 public:
  // A fresh locked folder in "uploads" (made for its owner alone when missing) holding an empty
  // file "upload.part"; the system's error when any of it cannot be made.
  static std::expected<StagedUpload, std::error_code> open(const std::filesystem::path& data_dir);

  StagedUpload(StagedUpload&& other) noexcept;
  StagedUpload& operator=(StagedUpload&&) = delete;
  StagedUpload(const StagedUpload&) = delete;
  StagedUpload& operator=(const StagedUpload&) = delete;
  ~StagedUpload();  // removes the folder, unless a CallFile took it

  // One more byte, buffered; false once a write has failed.
  bool push(char byte);
  // Writes what is buffered and closes the file; the first failure of any write.
  std::expected<void, std::error_code> finish();
  // Removes the folder and its file now; the lock stays until this goes.
  void discard();

  std::size_t size() const { return size_; }
  // Why a write failed; none while all went well.
  std::error_code error() const { return error_; }
  const std::filesystem::path& folder() const { return folder_; }
  const std::filesystem::path& file() const { return file_; }

  // The finished file under its plain name, its folder and the folder's lock, handed over: the
  // folder is then the taker's to remove.
  struct Taken {
    std::filesystem::path file;
    std::filesystem::path folder;
    base::FileLock held;
  };
  std::expected<Taken, std::error_code> take_as(std::string_view plain_name);

 private:
  StagedUpload(std::filesystem::path folder, base::FileLock held, int fd);
  bool write_buffer();
  void close_file();

  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::optional<base::FileLock> held_;
  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  std::size_t buffered_ = 0;
  std::size_t size_ = 0;
  std::error_code error_;
};

}  // namespace mirevast::commands
