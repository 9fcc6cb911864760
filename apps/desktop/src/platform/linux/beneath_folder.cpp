// The beneath-open facility on Linux: openat2 with RESOLVE_BENEATH where the kernel offers it,
// else a walk of openat with O_NOFOLLOW that refuses every link. Folders are made with mkdirat
// one level at a time and files removed with unlinkat on their parent, so no step ever takes a
// path from the root of the file system again.

#include "platform/beneath_folder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <utility>

#include "base/random_token.hpp"
#include "base/try.hpp"
#include "base/write_all.hpp"

namespace mirevast::platform {

namespace {

// Has to be called straight after the failed call, as the next library call may overwrite errno.
// The generic category matters too: leads_out_of_folder compares against it.
std::error_code beneath_errno() {
  return {errno, std::generic_category()};
}

// For an errno value saved earlier or chosen by the caller, such as EISDIR, so that a later system
// call cannot change the answer.
std::unexpected<std::error_code> beneath_failure(int error) {
  return std::unexpected(std::error_code(error, std::generic_category()));
}

// The values start at 1 because a std::error_code holding 0 counts as no error.
enum BeneathFault { not_regular = 1, hard_linked = 2 };

class NotRegularCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "beneath"; }
  std::string message(int value) const override {
    return value == hard_linked ? "a file with more than one link" : "not a regular file";
  }
};

// Error categories compare by address, so this one static instance is what lets
// is_not_regular_file and is_hard_linked_file recognise their codes.
const NotRegularCategory& not_regular_category() {
  static const NotRegularCategory category;
  return category;
}

// "a/b/c" → "a/b" and "c"; a path without "/" has the folder itself as parent.
std::pair<std::string_view, std::string_view> split_parent(std::string_view relative) {
  const std::size_t slash = relative.rfind('/');
  if (slash == std::string_view::npos) {
    return {std::string_view(), relative};
  }
  return {relative.substr(0, slash), relative.substr(slash + 1)};
}

std::expected<OwnedFd, std::error_code> kernel_open(int dir, std::string_view relative, int flags,
                                                    unsigned mode, bool follow_links) {
  // openat2 answers ENOENT to an empty path, so the folder itself is opened as ".".
  const std::string path = relative.empty() ? std::string(".") : std::string(relative);
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
  // openat2 rejects a mode given without a creating flag with EINVAL, where openat would ignore
  // it.
  how.mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode : 0;
  // A path that leaves the folder ends in EXDEV and a refused link in ELOOP, the two codes
  // leads_out_of_folder looks for. With follow_links, an ordinary link that stays beneath is
  // followed, while magic links such as those in /proc are still refused.
  how.resolve = RESOLVE_BENEATH | (follow_links ? RESOLVE_NO_MAGICLINKS : RESOLVE_NO_SYMLINKS);
  // A rename elsewhere in the tree during the resolution asks for a retry.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const long fd = ::syscall(SYS_openat2, dir, path.c_str(), &how, sizeof how);
    if (fd >= 0) {
      return OwnedFd(static_cast<int>(fd));
    }
    if (errno != EAGAIN) {
      break;
    }
  }
  return std::unexpected(beneath_errno());
}

// openat that refuses a link at this level: O_NOFOLLOW alone lets O_PATH open the link itself.
std::expected<OwnedFd, std::error_code> open_level(int dir, const std::string& name, int flags,
                                                   unsigned mode) {
  const int fd = ::openat(dir, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) {
    // Saved before fstatat can overwrite it. A link opened with O_DIRECTORY and O_NOFOLLOW fails
    // with ENOTDIR, so the entry is looked at again to report ELOOP for a link and the first error
    // for anything else.
    const int error = errno;
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
      return beneath_failure(ELOOP);
    }
    return beneath_failure(error);
  }
  OwnedFd opened(fd);
  struct stat st {};
  // With O_PATH the open succeeds on a link and yields the link itself, so the descriptor must be
  // checked as well.
  if (::fstat(fd, &st) == 0 && S_ISLNK(st.st_mode)) {
    return beneath_failure(ELOOP);
  }
  return opened;
}

// Opens one level after the other, each relative to the one before. For "a/b/c" it opens "a" at
// `dir`, "b" at "a", and then "c" at "b" with the caller's flags and mode. The levels on the way
// are opened with O_PATH, which needs no read permission on them.
std::expected<OwnedFd, std::error_code> walk_open(int dir, std::string_view relative, int flags,
                                                  unsigned mode) {
  const auto [parent, name] = split_parent(relative);
  OwnedFd current;
  int at = dir;
  std::string_view rest = parent;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string level(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    MIREVAST_TRY(current, open_level(at, level, O_PATH | O_DIRECTORY, 0));
    // `at` borrows the descriptor that `current` owns. `dir` belongs to the caller and is not
    // closed here.
    at = current.get();
  }
  return open_level(at, name.empty() ? std::string(".") : std::string(name), flags, mode);
}

// The form base/replace_file gives its temporary files, so a left-over one is recognised.
std::string temporary_name(std::string_view name) {
  // Without a random token the name for "note.txt" is ".note.txt.partial-000000" on each attempt.
  // If that entry exists, replace_file runs out of attempts and reports EEXIST.
  const std::string suffix = base::random_hex_token(3).value_or("000000");
  return "." + std::string(name) + ".partial-" + suffix;
}

// Writes every byte, gives the mode, flushes and closes; the first failure.
std::expected<void, std::error_code> fill_temporary(OwnedFd fd, std::string_view bytes,
                                                    std::optional<mode_t> mode) {
  MIREVAST_TRY(base::write_all(fd.get(), bytes));
  // fchmod sets the exact bits, whereas the mode given at creation is reduced by the umask.
  if (mode && ::fchmod(fd.get(), *mode) != 0) {
    return std::unexpected(beneath_errno());
  }
  if (::fsync(fd.get()) != 0) {
    return std::unexpected(beneath_errno());
  }
  // Some file systems report a failed write as late as the close, so its result counts. The
  // descriptor is released first, or the destructor would close the number a second time.
  if (::close(fd.release()) != 0) {
    return std::unexpected(beneath_errno());
  }
  return {};
}

// Collects what it can reach: a folder or entry that cannot be opened or examined is left out
// without an error. `dir` stays open and belongs to the caller.
void walk_listing(int dir, const std::string& prefix, std::vector<ListedFile>& out) {
  // `dir` may be an O_PATH descriptor, which cannot be read, so the folder is opened once more for
  // reading. From fdopendir on, the stream owns this descriptor and closedir closes it.
  const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) {
    return;
  }
  DIR* stream = ::fdopendir(listed);
  if (stream == nullptr) {
    ::close(listed);
    return;
  }
  while (const dirent* entry = ::readdir(stream)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    struct stat st {};
    // Links are neither listed nor entered, so the recursion cannot run in a circle through one.
    if (::fstatat(listed, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(st.st_mode)) {
      continue;
    }
    if (!S_ISDIR(st.st_mode)) {
      // The prefix carries the path so far: "b.txt" found under prefix "a/" is listed as
      // "a/b.txt". Everything that is neither folder nor link lands here, pipes and sockets
      // included.
      out.push_back({prefix + name, static_cast<std::uint64_t>(st.st_size)});
      continue;
    }
    // O_NOFOLLOW covers the moment since fstatat: a folder replaced by a link meanwhile fails to
    // open and is skipped.
    const int sub = ::openat(listed, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub >= 0) {
      walk_listing(sub, prefix + name + "/", out);
      ::close(sub);
    }
  }
  ::closedir(stream);
}

}  // namespace

OwnedFd& OwnedFd::operator=(OwnedFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = other.release();
  }
  return *this;
}

OwnedFd::~OwnedFd() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

// Gives up ownership: the caller must close the descriptor, and the destructor finds -1 and does
// nothing.
int OwnedFd::release() {
  return std::exchange(fd_, -1);
}

std::expected<BeneathFolder, std::error_code> BeneathFolder::open(
    const std::filesystem::path& folder, BeneathResolver resolver) {
  // O_NOFOLLOW concerns the last component only; links earlier in the path are followed. The
  // descriptor keeps naming this folder even if it is renamed later.
  const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      return beneath_failure(ELOOP);
    }
    return beneath_failure(error);
  }
  return BeneathFolder(OwnedFd(fd), resolver);
}

// The other methods resolve their paths through here. Links inside the folder are followed only
// with BeneathResolver::kernel, and only while openat2 is available: after a fall-back to the
// walk, the same path through a link fails with ELOOP.
std::expected<OwnedFd, std::error_code> BeneathFolder::open_below(std::string_view relative,
                                                                  int flags, unsigned mode) const {
  if (resolver_ != BeneathResolver::walk) {
    auto opened =
        kernel_open(fd_.get(), relative, flags, mode, resolver_ == BeneathResolver::kernel);
    // ENOSYS means the kernel lacks openat2, and EPERM is what a system call filter may answer. A
    // real EPERM is tried again by the walk too, whose own result then counts.
    const bool refused =
        !opened && (opened.error().value() == ENOSYS || opened.error().value() == EPERM);
    if (!refused) {
      return opened;
    }
  }
  return walk_open(fd_.get(), relative, flags, mode);
}

std::expected<EntryFacts, std::error_code> BeneathFolder::facts(std::string_view relative) const {
  // O_PATH needs no read permission on the entry and does not open a pipe or device for input or
  // output.
  MIREVAST_TRY(const OwnedFd fd, open_below(relative, O_PATH));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    return std::unexpected(beneath_errno());
  }
  const EntryKind kind = S_ISREG(st.st_mode)   ? EntryKind::regular
                         : S_ISDIR(st.st_mode) ? EntryKind::folder
                                               : EntryKind::other;
  return EntryFacts{kind, static_cast<std::uint64_t>(st.st_size)};
}

// Makes each prefix in turn. For "a/bc", `end` is first 1 and makes "a", then 4 and makes "bc"
// inside "a". An empty path skips the loop and merely checks the folder itself.
std::expected<void, std::error_code> BeneathFolder::make_folders(std::string_view relative) const {
  std::size_t end = 0;
  while (end < relative.size()) {
    const std::size_t slash = relative.find('/', end);
    end = slash == std::string_view::npos ? relative.size() : slash;
    const auto [parent, name] = split_parent(relative.substr(0, end));
    MIREVAST_TRY(const OwnedFd at, open_below(parent, O_PATH | O_DIRECTORY));
    // EEXIST is accepted, for a folder that was there before as for one another program has just
    // made.
    if (::mkdirat(at.get(), std::string(name).c_str(), 0777) != 0 && errno != EEXIST) {
      return std::unexpected(beneath_errno());
    }
    ++end;
  }
  // What stood there already must be a folder inside.
  MIREVAST_TRY(open_below(relative, O_PATH | O_DIRECTORY));
  return {};
}

std::expected<std::string, std::error_code> BeneathFolder::read_regular_file(
    std::string_view relative, std::uint64_t max_bytes) const {
  // O_NONBLOCK keeps the open from waiting for a writer on a named pipe. The checks below look at
  // the opened descriptor, not at the name, so an entry exchanged meanwhile cannot slip past them.
  MIREVAST_TRY(const OwnedFd fd, open_below(relative, O_RDONLY | O_NONBLOCK | O_NOCTTY));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    return std::unexpected(beneath_errno());
  }
  if (S_ISDIR(st.st_mode)) {
    return beneath_failure(EISDIR);
  }
  if (!S_ISREG(st.st_mode)) {
    return std::unexpected(not_regular_file_error());
  }
  // Another link may be a name outside the folder, which resolving the path cannot reveal.
  if (st.st_nlink > 1) {
    return std::unexpected(hard_linked_file_error());
  }
  if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
    return beneath_failure(EFBIG);
  }
  std::string content;
  content.reserve(static_cast<std::size_t>(st.st_size));
  std::array<char, 64 * 1024> chunk{};
  for (;;) {
    const ssize_t got = ::read(fd.get(), chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return std::unexpected(beneath_errno());
    }
    if (got == 0) {
      return content;
    }
    // The file may have grown since fstat. The content is at most `max_bytes` long here, so the
    // subtraction cannot wrap: with a limit of 10 and 8 bytes held, a read of 3 exceeds the
    // remaining 2 and gives EFBIG.
    if (static_cast<std::uint64_t>(got) > max_bytes - content.size()) {
      return beneath_failure(EFBIG);
    }
    content.append(chunk.data(), static_cast<std::size_t>(got));
  }
}

std::expected<void, std::error_code> BeneathFolder::replace_file(std::string_view relative,
                                                                 std::string_view bytes) const {
  const auto [parent_path, name] = split_parent(relative);
  // Opened for reading rather than with O_PATH, because fsync at the end refuses an O_PATH
  // descriptor.
  MIREVAST_TRY(const OwnedFd parent, open_below(parent_path, O_RDONLY | O_DIRECTORY));
  const std::string target(name);
  std::optional<mode_t> keep_mode;
  struct stat st {};
  if (::fstatat(parent.get(), target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(st.st_mode)) {
      // Replaced as an entry, but only when the link itself stays inside.
      auto inside = open_below(relative, O_PATH);
      // Other errors are let through, so a link whose target is missing is replaced like any
      // entry.
      if (!inside && leads_out_of_folder(inside.error())) {
        return std::unexpected(inside.error());
      }
    } else if (S_ISDIR(st.st_mode)) {
      return beneath_failure(EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
      return std::unexpected(not_regular_file_error());
    } else if (st.st_nlink > 1) {
      return std::unexpected(hard_linked_file_error());
    } else {
      // A new file, or one that replaces a link, has no mode to keep and gets 0666 less the umask.
      keep_mode = st.st_mode & 07777;
    }
  }
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temporary = temporary_name(name);
    // O_EXCL makes a name already taken fail with EEXIST, which leads to another name. The
    // temporary stands in the target's own folder, so the rename stays within one file system.
    fd = ::openat(parent.get(), temporary.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) {
      return std::unexpected(beneath_errno());
    }
  }
  if (fd < 0) {
    return beneath_failure(EEXIST);
  }
  auto filled = fill_temporary(OwnedFd(fd), bytes, keep_mode);
  // The rename comes after the flush and swaps the entry in one step, so a reader finds the old
  // content or the whole new one. After any failure up to here the temporary is removed and the
  // target is as it was.
  if (filled && ::renameat(parent.get(), temporary.c_str(), parent.get(), target.c_str()) != 0) {
    filled = std::unexpected(beneath_errno());
  }
  if (!filled) {
    ::unlinkat(parent.get(), temporary.c_str(), 0);
    return filled;
  }
  ::fsync(parent.get());
  return {};
}

std::expected<bool, std::error_code> BeneathFolder::remove_file(std::string_view relative) const {
  // False means nothing was removed because the entry could not be looked up; a path that leads
  // out of the folder is an error instead.
  if (auto there = facts(relative); !there) {
    if (leads_out_of_folder(there.error())) {
      return std::unexpected(there.error());
    }
    return false;
  }
  const auto [parent_path, name] = split_parent(relative);
  MIREVAST_TRY(const OwnedFd parent, open_below(parent_path, O_PATH | O_DIRECTORY));
  // Removes the entry itself, so for a link the link goes and its target stays. Without
  // AT_REMOVEDIR a folder is refused.
  if (::unlinkat(parent.get(), std::string(name).c_str(), 0) != 0) {
    return std::unexpected(beneath_errno());
  }
  return true;
}

// The paths are relative to this folder and come in the order the file system returns them,
// unsorted.
std::vector<ListedFile> BeneathFolder::list_files() const {
  std::vector<ListedFile> files;
  walk_listing(fd_.get(), "", files);
  return files;
}

bool leads_out_of_folder(std::error_code error) {
  return error.category() == std::generic_category() &&
         (error.value() == EXDEV || error.value() == ELOOP);
}

std::error_code not_regular_file_error() {
  return {not_regular, not_regular_category()};
}

// Both faults share a category but differ in value, so a hard-linked file does not match here.
bool is_not_regular_file(std::error_code error) {
  return error == not_regular_file_error();
}

std::error_code hard_linked_file_error() {
  return {hard_linked, not_regular_category()};
}

bool is_hard_linked_file(std::error_code error) {
  return error == hard_linked_file_error();
}

}  // namespace mirevast::platform
