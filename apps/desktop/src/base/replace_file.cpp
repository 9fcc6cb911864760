/*
 * Puts bytes on disk through POSIX calls and hands failures back as error codes. replace_file
 * makes the folder, has write_temporary fill and flush a hidden neighbour of the destination,
 * renames that over the destination and then syncs the folder. finish_file is the common end of
 * the writers: it takes over the descriptor and closes it whether or not the writing succeeded.
 * The name built in write_temporary and the test in is_replace_leftover must agree, because
 * remove_replace_leftovers picks what it deletes by that test.
 */
#include "base/replace_file.hpp"

#include "base/try.hpp"
#include "base/write_all.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <system_error>

namespace mirevast::base {

namespace {

constexpr std::string_view kPartialMarker = ".partial-";
constexpr std::size_t kPartialSuffix = 6;  // mkstemp's XXXXXX

// Must be called before a further system call, such as the unlink or close of a clean-up, can
// overwrite errno.
std::error_code replace_errno_error() {
  return {errno, std::generic_category()};
}

// Writes every byte, flushes to disk and closes; the first failure.
std::expected<void, std::error_code> finish_file(int fd, std::span<const std::uint8_t> bytes) {
  std::error_code failure;
  if (auto written = write_all(fd, bytes); !written) {
    failure = written.error();
  } else if (::fsync(fd) != 0) {
    failure = replace_errno_error();
  }
  // Closing happens after a failed write too, so the descriptor does not leak. An error from close
  // counts only when nothing failed earlier, which keeps the first cause.
  if (::close(fd) != 0 && !failure) {
    failure = replace_errno_error();
  }
  if (failure) {
    return std::unexpected(failure);
  }
  return {};
}

// Writes and flushes a fresh temporary file; answers its path.
std::expected<std::string, std::error_code> write_temporary(
    const std::filesystem::path& destination, std::span<const std::uint8_t> bytes) {
  // The file lies in the destination's folder because rename cannot cross file systems. For
  // settings.json the template is ".settings.json.partial-XXXXXX".
  std::string name =
      (destination.parent_path() / ("." + destination.filename().string() +
                                    std::string(kPartialMarker) + std::string(kPartialSuffix, 'X')))
          .string();
  // Replaces the X's inside name, which from then on holds the real path. The file is created for
  // the owner alone, and the rename carries that mode to the destination.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    return std::unexpected(replace_errno_error());
  }
  if (auto finished = finish_file(fd, bytes); !finished) {
    ::unlink(name.c_str());
    return std::unexpected(finished.error());
  }
  return name;
}

}  // namespace

std::expected<void, std::error_code> replace_file(const std::filesystem::path& destination,
                                                  std::span<const std::uint8_t> bytes) {
  // A bare file name has an empty parent path, which could not be opened as a folder later; "."
  // names the same place.
  const std::filesystem::path folder =
      destination.has_parent_path() ? destination.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    return std::unexpected(ec);
  }
  MIREVAST_TRY(auto temporary, write_temporary(folder / destination.filename(), bytes));
  // The bytes were flushed before this step; otherwise a power loss could leave the new name with
  // incomplete contents.
  if (::rename(temporary.c_str(), destination.c_str()) != 0) {
    const std::error_code failure = replace_errno_error();
    ::unlink(temporary.c_str());
    return std::unexpected(failure);
  }
  // The new file is already in place, so trouble with this flush is not reported as a failure.
  sync_folder(folder);
  return {};
}

std::expected<void, std::error_code> write_file_synced(const std::filesystem::path& path,
                                                       std::span<const std::uint8_t> bytes) {
  // Truncation takes effect at once, so a failed write leaves a shortened file and the old
  // contents are gone.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    return std::unexpected(replace_errno_error());
  }
  return finish_file(fd, bytes);
}

std::expected<void, std::error_code> create_new_file(const std::filesystem::path& path,
                                                     std::span<const std::uint8_t> bytes) {
  // O_EXCL makes the test for an existing name and the creation one step. It also means that the
  // unlink below can only concern a file created by this call.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    return std::unexpected(replace_errno_error());
  }
  if (auto finished = finish_file(fd, bytes); !finished) {
    ::unlink(path.c_str());
    return std::unexpected(finished.error());
  }
  return {};
}

std::expected<void, std::error_code> copy_file_synced(const std::filesystem::path& from,
                                                      const std::filesystem::path& path) {
  // The source is opened first, so a missing one leaves the target neither created nor truncated.
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    return std::unexpected(replace_errno_error());
  }
  const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) {
    const std::error_code failure = replace_errno_error();
    ::close(in);
    return std::unexpected(failure);
  }
  std::array<std::uint8_t, 64 * 1024> piece{};
  std::error_code failure;
  for (;;) {
    const ssize_t read = ::read(in, piece.data(), piece.size());
    // A signal broke in before anything was read; the same read is tried again.
    if (read < 0 && errno == EINTR) {
      continue;
    }
    if (read < 0) {
      failure = replace_errno_error();
      break;
    }
    if (read == 0) {
      break;
    }
    if (auto written = write_all(out, std::span(piece).first(static_cast<std::size_t>(read)));
        !written) {
      failure = written.error();
      break;
    }
  }
  ::close(in);
  if (failure) {
    ::close(out);
    return std::unexpected(failure);
  }
  // Nothing is left to write; the call serves for its flush and close.
  return finish_file(out, {});
}

std::expected<void, std::error_code> sync_file(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::unexpected(replace_errno_error());
  }
  const bool synced = ::fsync(fd) == 0;
  const std::error_code failure = synced ? std::error_code() : replace_errno_error();
  ::close(fd);
  if (!synced) {
    return std::unexpected(failure);
  }
  return {};
}

// A rename changes the folder's entries, which flushing the file does not cover. Failures are
// passed over in silence.
void sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

bool is_replace_leftover(std::string_view file_name) {
  // The last marker counts, so a name that contains ".partial-" itself is still recognised. In
  // ".a.partial-Ab12Cd" it sits at 2, and 2 + 9 + 6 is the full size of 17. A marker below 2 would
  // leave no name after the dot.
  const std::size_t marker = file_name.rfind(kPartialMarker);
  if (!file_name.starts_with('.') || marker == std::string_view::npos || marker < 2 ||
      file_name.size() != marker + kPartialMarker.size() + kPartialSuffix) {
    return false;
  }
  const std::string_view suffix = file_name.substr(marker + kPartialMarker.size());
  return std::all_of(suffix.begin(), suffix.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

std::size_t remove_replace_leftovers(const std::filesystem::path& folder) {
  std::error_code ec;
  std::size_t removed = 0;
  // A folder that cannot be opened sets ec and gives 0; an error on the way ends the loop with the
  // count so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    // A link of that name is removed as a link; what it points to is left alone.
    std::error_code type_ec;
    if (is_replace_leftover(it->path().filename().string()) &&
        it->symlink_status(type_ec).type() != std::filesystem::file_type::directory &&
        ::unlink(it->path().c_str()) == 0) {
      ++removed;
    }
  }
  return removed;
}

}  // namespace mirevast::base
