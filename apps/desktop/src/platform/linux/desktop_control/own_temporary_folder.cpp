/*
 * Creates a uniquely named folder under a chosen parent and ties its life to one object, whose
 * destructor empties and removes it. Ownership lies in the stored path: moving hands it on, and an
 * object with an empty path removes nothing. Removal goes depth first through open descriptors,
 * since a folder can only be unlinked once it is empty. A failure does not stop the rest, but is
 * passed up and ends as one warning.
 */
#include "platform/linux/desktop_control/own_temporary_folder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/path_inside.hpp"
#include "logging/logging.hpp"

namespace mirevast::platform {

namespace {

constexpr std::string_view kLogTarget =
    "mirevast::platform::linux::desktop_control::own_temporary_folder";
// Deeper than any tool nests its files; what lies below is left, and said in the log.
constexpr int kMostLevels = 128;

// An unset or relative TMPDIR, one that is no folder, or one inside the shown folder gives /tmp.
// With /home/u/work shown, TMPDIR=/home/u/work/tmp is passed over.
std::filesystem::path temporary_parent(const std::optional<ShownFolder>& shown) {
  const char* named = std::getenv("TMPDIR");
  if (named == nullptr || named[0] != '/') {
    return "/tmp";
  }
  const auto real = base::canonical_path(named);
  std::error_code missing;
  if (!real || !std::filesystem::is_directory(*real, missing) ||
      (shown && base::path_inside(*real, std::filesystem::path(shown->folder),
                                  base::PathBound::equal_allowed))) {
    return "/tmp";
  }
  return *real;
}

// Everything in the folder; false when something is left.
bool remove_entries(int folder, int level) {
  // The stream takes over this second descriptor and closes it, while the caller's stays open for
  // the unlink calls.
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* entries = listing < 0 ? nullptr : ::fdopendir(listing);
  if (entries == nullptr) {
    if (listing >= 0) {
      ::close(listing);
    }
    return false;
  }
  // Names are gathered first, so that nothing is deleted while the listing is being read and its
  // descriptor is closed before going deeper.
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(entries)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      names.emplace_back(entry->d_name);
    }
  }
  ::closedir(entries);
  bool all = true;
  for (const std::string& name : names) {
    // Plain unlinking removes files and links themselves but fails on a folder, which then goes on
    // below. An entry already gone counts as removed.
    if (::unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT) {
      continue;
    }
    const int sub = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) {
      all = false;
      continue;
    }
    // A folder the run made unreadable is its user's all the same.
    ::fchmod(sub, S_IRWXU);
    // The top folder is level 0. At level 128 subfolders are no longer entered and count as not
    // emptied, which bounds both the recursion and the open descriptors.
    const bool emptied = level < kMostLevels && remove_entries(sub, level + 1);
    ::close(sub);
    // The earlier result stands last, so the folder is still removed after another entry has
    // failed.
    all = emptied && ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0 && all;
  }
  return all;
}

}  // namespace

std::expected<OwnTemporaryFolder, std::string> OwnTemporaryFolder::make(
    const std::optional<ShownFolder>& shown) {
  // mkdtemp writes the final name over the X's, so it needs a string of our own that can be
  // changed.
  std::string pattern = (temporary_parent(shown) / "mirevast-shell-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return std::unexpected(std::string(std::strerror(errno)));
  }
  return OwnTemporaryFolder(std::move(pattern));
}

// A moved string need not be empty, so it is emptied explicitly; otherwise both destructors could
// remove the same folder.
OwnTemporaryFolder::OwnTemporaryFolder(OwnTemporaryFolder&& other) noexcept
    : path_(std::exchange(other.path_, {})) {}

OwnTemporaryFolder::~OwnTemporaryFolder() {
  if (path_.empty()) {
    return;
  }
  const std::filesystem::path path(path_);
  const int parent = ::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const int folder = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  bool removed = false;
  if (parent >= 0 && folder >= 0) {
    ::fchmod(folder, S_IRWXU);
    removed =
        remove_entries(folder, 0) && ::unlinkat(parent, path.filename().c_str(), AT_REMOVEDIR) == 0;
  }
  for (const int fd : {parent, folder}) {
    if (fd >= 0) {
      ::close(fd);
    }
  }
  if (!removed) {
    logging::warn(kLogTarget, "a confined run's temporary folder was left: " + path_);
  }
}

}  // namespace mirevast::platform
