/*
 * Reads files through POSIX calls and returns their errno as an error code. read_whole_file judges
 * type and size on the open descriptor before it collects the bytes, while read_file_in_pieces
 * passes each read straight on from one reused buffer. Both repeat a read that a signal
 * interrupted, and OpenFile closes the descriptor on every return.
 */
#include "base/read_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace mirevast::base {

namespace {

// Callers build the error inside the return expression, so errno is read before OpenFile's
// destructor calls close, which could change it.
std::error_code errno_error() {
  return {errno, std::generic_category()};
}

// Closes the descriptor on every way out.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  // A copy would close the same number twice, and by then it may belong to another file.
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::expected<std::string, std::error_code> read_whole_file(const std::filesystem::path& path) {
  return read_whole_file(path, std::string().max_size());
}

std::expected<std::string, std::error_code> read_whole_file(const std::filesystem::path& path,
                                                            std::size_t limit) {
  // Non-blocking, so that a named pipe in place of a file fails instead of waiting.
  const OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.fd() < 0) {
    return std::unexpected(errno_error());
  }
  struct stat info {};
  // Asking the descriptor rather than the path keeps the answer true for the file read below, even
  // if the path is replaced meanwhile.
  if (::fstat(file.fd(), &info) != 0) {
    return std::unexpected(errno_error());
  }
  if (S_ISDIR(info.st_mode)) {
    return std::unexpected(std::make_error_code(std::errc::is_a_directory));
  }
  if (!S_ISREG(info.st_mode)) {
    return std::unexpected(std::make_error_code(std::errc::invalid_argument));
  }
  if (static_cast<std::uintmax_t>(info.st_size) > limit) {
    return std::unexpected(std::make_error_code(std::errc::file_too_large));
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(file.fd(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return std::unexpected(errno_error());
    }
    if (n == 0) {
      return bytes;
    }
    // The size from fstat is only a first check: a file can grow while it is read, so the limit is
    // applied again to the bytes that arrive.
    if (bytes.size() + static_cast<std::size_t>(n) > limit) {
      return std::unexpected(std::make_error_code(std::errc::file_too_large));
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

std::expected<void, std::error_code> read_file_in_pieces(
    const std::filesystem::path& path, std::size_t piece,
    const std::function<void(std::string_view)>& take) {
  const OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.fd() < 0) {
    return std::unexpected(errno_error());
  }
  std::vector<char> buffer(piece);
  for (;;) {
    const ssize_t n = ::read(file.fd(), buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return std::unexpected(errno_error());
    }
    if (n == 0) {
      return {};
    }
    // The view points into the buffer that the next read overwrites, so `take` must copy what it
    // keeps. A piece may be shorter than `piece` before the end too.
    take(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  }
}

}  // namespace mirevast::base
