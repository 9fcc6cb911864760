/*
 * Writes an upload's bytes through a buffer into one file in a fresh locked folder, then hands
 * that folder on or removes it. The calls run in order: open, push for each byte, finish, then
 * take_as. The first failure stays in error_ and makes the later steps fail too. An fd_ of -1
 * means the file is closed, and an empty folder_ means there is nothing left to remove.
 */
#include "commands/staged_upload.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "base/write_all.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::commands {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBuffer = 64 * 1024;
constexpr std::string_view kPartName = "upload.part";

std::error_code errno_error() {
  return {errno, std::generic_category()};
}

// The uploads folder, made for its owner alone when missing.
std::expected<fs::path, std::error_code> uploads_folder(const fs::path& data_dir) {
  const fs::path folder = data_dir / runtime::kUploadsFolder;
  std::error_code error;
  fs::create_directory(folder, error);
  // An existing folder is no error for create_directory, so its permissions are narrowed to the
  // owner on each upload, not just when it is new.
  if (!error) {
    fs::permissions(folder, fs::perms::owner_all, error);
  }
  if (error) {
    return std::unexpected(error);
  }
  return folder;
}

void remove_folder(const fs::path& folder) {
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace

std::expected<StagedUpload, std::error_code> StagedUpload::open(const fs::path& data_dir) {
  if (data_dir.empty()) {
    return std::unexpected(std::make_error_code(std::errc::no_such_file_or_directory));
  }
  auto uploads = uploads_folder(data_dir);
  if (!uploads) {
    return std::unexpected(uploads.error());
  }
  // The sweep takes the uploads folder's lock for itself, so a folder is made, and locked,
  // under a shared hold of it.
  auto making = base::FileLock::take(*uploads, base::FileLock::Mode::shared);
  if (!making) {
    return std::unexpected(making.error());
  }
  // mkdtemp replaces the six X in the string itself, so it needs a writable copy, and the folder's
  // real name is read from that afterwards.
  std::string pattern = (*uploads / "XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return std::unexpected(errno_error());
  }
  const fs::path folder(pattern);
  auto held = base::FileLock::try_take(folder, base::FileLock::Mode::exclusive);
  if (!held || !*held) {
    remove_folder(folder);
    // The lock attempt can fail in two ways: with a system error, which is passed on, or with no
    // lock and no error, which is answered as "try again".
    return std::unexpected(held ? std::make_error_code(std::errc::resource_unavailable_try_again)
                                : held.error());
  }
  const int fd = ::open((folder / kPartName).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        S_IRUSR | S_IWUSR);
  if (fd < 0) {
    // Read before the folder is removed, since the removal can change errno.
    const std::error_code error = errno_error();
    remove_folder(folder);
    return std::unexpected(error);
  }
  // The shared hold on the uploads folder ends only as this returns, when the new folder's own
  // lock is already in the object.
  return StagedUpload(folder, std::move(**held), fd);
}

// The file's path is built from the member folder_, as the parameter has been moved from by then;
// this relies on folder_ being declared before file_.
StagedUpload::StagedUpload(fs::path folder, base::FileLock held, int fd)
    : folder_(std::move(folder)),
      file_(folder_ / kPartName),
      held_(std::move(held)),
      fd_(fd),
      buffer_(std::make_unique<char[]>(kBuffer)) {}

// The source is left with no folder and no descriptor, so its destructor neither closes the file
// nor removes the folder.
StagedUpload::StagedUpload(StagedUpload&& other) noexcept
    : folder_(std::exchange(other.folder_, {})),
      file_(std::move(other.file_)),
      held_(std::move(other.held_)),
      fd_(std::exchange(other.fd_, -1)),
      buffer_(std::move(other.buffer_)),
      buffered_(other.buffered_),
      size_(other.size_),
      error_(other.error_) {}

StagedUpload::~StagedUpload() {
  close_file();
  if (!folder_.empty()) {
    remove_folder(folder_);
  }
}  // the folder's lock goes after it

void StagedUpload::close_file() {
  if (fd_ >= 0) {
    // An earlier write error is kept over one from closing, and the descriptor is given up either
    // way.
    if (::close(fd_) != 0 && !error_) {
      error_ = errno_error();
    }
    fd_ = -1;
  }
}

bool StagedUpload::write_buffer() {
  if (buffered_ == 0) {
    return true;
  }
  auto written = base::write_all(
      fd_, std::span(reinterpret_cast<const std::uint8_t*>(buffer_.get()), buffered_));
  buffered_ = 0;
  if (!written) {
    // Set before discard, which would otherwise record the upload as canceled and hide the real
    // cause.
    error_ = written.error();
    discard();
    return false;
  }
  return true;
}

bool StagedUpload::push(char byte) {
  if (error_ || fd_ < 0) {
    return false;
  }
  // The index stays in range because a full buffer is emptied in the same call: byte 65536 fills
  // it and triggers the write.
  buffer_[buffered_++] = byte;
  ++size_;
  return buffered_ < kBuffer || write_buffer();
}

std::expected<void, std::error_code> StagedUpload::finish() {
  // An upload of no bytes passes, as an empty buffer counts as written, and leaves an empty file.
  // Calling this again after a success changes nothing.
  if (!error_ && fd_ >= 0 && write_buffer()) {
    close_file();
  }
  if (error_) {
    discard();
    return std::unexpected(error_);
  }
  return {};
}

void StagedUpload::discard() {
  close_file();
  // Without an error of its own, a discarded upload is marked canceled, so later push, finish and
  // take_as calls fail.
  if (!error_) {
    error_ = std::make_error_code(std::errc::operation_canceled);
  }
  // Forgotten once removed: a later upload may make a folder of the same name.
  if (!folder_.empty()) {
    remove_folder(std::exchange(folder_, {}));
  }
}

std::expected<StagedUpload::Taken, std::error_code> StagedUpload::take_as(
    std::string_view plain_name) {
  // A descriptor still open means finish has not run, so the file may lack buffered bytes and is
  // not handed over.
  if (error_ || fd_ >= 0 || !held_ || folder_.empty()) {
    return std::unexpected(error_ ? error_ : std::make_error_code(std::errc::bad_file_descriptor));
  }
  // The name is appended as given, so it has to be a bare file name.
  const fs::path named = folder_ / std::string(plain_name);
  std::error_code error;
  fs::rename(file_, named, error);
  // Nothing has been handed over yet, so the folder is still removed with this object.
  if (error) {
    return std::unexpected(error);
  }
  file_ = named;
  // Emptying folder_ keeps the destructor away from the taker's folder and makes a second take_as
  // fail.
  Taken taken{named, std::exchange(folder_, {}), std::move(*held_)};
  held_.reset();
  return taken;
}

}  // namespace mirevast::commands
