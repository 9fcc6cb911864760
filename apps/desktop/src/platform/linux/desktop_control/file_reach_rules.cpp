#include "platform/linux/desktop_control/file_reach_rules.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/path_inside.hpp"

namespace mirevast::platform {

namespace {

constexpr std::uint64_t kAccessTruncate = 1ULL << 14;  // Landlock 3, newer than the headers
constexpr int kFirstReferAbi = 2;
constexpr int kFirstTruncateAbi = 3;

constexpr std::uint64_t kFirstAbiAccess = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1;
constexpr std::uint64_t kReadAccess =
    LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
// Devices and socket files are never made: neither is among the rights a run is granted.
constexpr std::uint64_t kWriteAccess =
    LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
    LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_FIFO |
    LANDLOCK_ACCESS_FS_MAKE_SYM | LANDLOCK_ACCESS_FS_REFER | kAccessTruncate;
// What a rule on a file, not a folder, may grant.
constexpr std::uint64_t kFileAccess = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE |
                                      LANDLOCK_ACCESS_FS_READ_FILE | kAccessTruncate;

// The devices every program writes to.
constexpr std::array<std::string_view, 3> kWrittenDevices = {"/dev/null", "/dev/zero", "/dev/full"};

enum class PlaceReach { writable, read_only, closed };

struct ReachPlace {
  std::string path;  // absolute, without ".", ".." or a closing "/"
  PlaceReach reach;
  std::uint64_t rights = 0;  // what the run may do at the place itself
};

// The walk asks this of every entry it meets; both sides are real paths already, so the text
// decides without asking the file system again.
bool at_or_beneath(std::string_view path, std::string_view place) {
  return path.starts_with(place) &&
         (path.size() == place.size() || place == "/" || path[place.size()] == '/');
}

bool strictly_beneath(std::string_view path, std::string_view place) {
  return path.size() > place.size() && at_or_beneath(path, place);
}

std::string without_closing_separator(std::string path) {
  while (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  return path;
}

// The rights of every path, from the places that name it.
class Reaches {
 public:
  Reaches(const FileReach& reach, std::uint64_t handled) : handled_(handled) {
    for (const std::string& path : reach.writable) {
      add_writable(path);
    }
    for (const std::string_view device : kWrittenDevices) {
      add_writable(std::string(device));
    }
    for (const std::string& path : reach.read_only) {
      add_kept(path, PlaceReach::read_only);
    }
    for (const std::string& path : reach.closed) {
      add_kept(path, PlaceReach::closed);
    }
    for (ReachPlace& place : places_) {
      place.rights = rights_at(place.path);
    }
  }

  // Closed wins over read-only, and read-only over writable.
  std::uint64_t rights_at(std::string_view path) const {
    bool writable = false;
    bool read_only = false;
    for (const ReachPlace& place : places_) {
      if (!at_or_beneath(path, place.path)) {
        continue;
      }
      if (place.reach == PlaceReach::closed) {
        return 0;
      }
      (place.reach == PlaceReach::read_only ? read_only : writable) = true;
    }
    return (kReadAccess | (writable && !read_only ? kWriteAccess : 0)) & handled_;
  }

  // Whether a place beneath the folder may be used otherwise than the folder.
  bool varies_beneath(std::string_view folder, std::uint64_t own) const {
    for (const ReachPlace& place : places_) {
      if (place.rights != own && strictly_beneath(place.path, folder)) {
        return true;
      }
    }
    return false;
  }

  // The rights the folder shares with everything beneath it.
  std::uint64_t shared_beneath(std::string_view folder, std::uint64_t own) const {
    std::uint64_t shared = own;
    for (const ReachPlace& place : places_) {
      if (strictly_beneath(place.path, folder)) {
        shared &= place.rights;
      }
    }
    return shared;
  }

 private:
  // Only where it is: the real folder is granted, never a link to it.
  void add_writable(const std::string& written) {
    const auto real = base::canonical_path(written);
    std::error_code missing;
    if (real && std::filesystem::exists(*real, missing)) {
      places_.push_back({without_closing_separator(real->string()), PlaceReach::writable});
    }
  }

  // As written and where it really lies: a link on the way must not lead around it, and the
  // link itself must not be replaced.
  void add_kept(const std::string& written, PlaceReach reach) {
    const std::filesystem::path path(written);
    if (!path.is_absolute()) {
      return;
    }
    const std::string as_written = without_closing_separator(path.lexically_normal().string());
    places_.push_back({as_written, reach});
    if (const auto real = base::canonical_path(path)) {
      std::string real_text = without_closing_separator(real->string());
      if (real_text != as_written) {
        places_.push_back({std::move(real_text), reach});
      }
    }
  }

  std::uint64_t handled_;
  std::vector<ReachPlace> places_;
};

class RuleWriter {
 public:
  RuleWriter(int ruleset, const Reaches& reaches) : ruleset_(ruleset), reaches_(reaches) {}

  // A folder whose entries may all be used alike takes one rule; otherwise it may only be listed
  // (and whatever everything beneath it shares), and each entry takes its own.
  void walk(const std::string& path, int fd, bool folder, std::uint64_t inherited) {
    const std::uint64_t own = reaches_.rights_at(path);
    if (!folder || !reaches_.varies_beneath(path, own)) {
      if ((own & ~inherited) != 0) {
        grant(fd, folder, own);
      }
      return;
    }
    const std::uint64_t here =
        reaches_.shared_beneath(path, own) | (own & LANDLOCK_ACCESS_FS_READ_DIR);
    if ((here & ~inherited) != 0) {
      grant(fd, true, here);
    }
    walk_entries(path, fd, inherited | here);
  }

 private:
  void walk_entries(const std::string& path, int fd, std::uint64_t inherited) {
    const int listing = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
      return;
    }
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
      ::close(listing);
      return;
    }
    while (const dirent* entry = ::readdir(entries)) {
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") {
        continue;
      }
      const int child = ::openat(fd, entry->d_name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
      if (child < 0) {
        continue;
      }
      struct stat status {};
      if (::fstat(child, &status) == 0 && !S_ISLNK(status.st_mode)) {
        walk((path == "/" ? path : path + "/") + std::string(name), child, S_ISDIR(status.st_mode),
             inherited);
      }
      ::close(child);
    }
    ::closedir(entries);
  }

  void grant(int fd, bool folder, std::uint64_t rights) const {
    landlock_path_beneath_attr rule{};
    rule.allowed_access = folder ? rights : rights & kFileAccess;
    rule.parent_fd = fd;
    if (rule.allowed_access != 0) {
      ::syscall(SYS_landlock_add_rule, ruleset_, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
    }
  }

  int ruleset_;
  const Reaches& reaches_;
};

}  // namespace

std::uint64_t handled_file_access(int abi) {
  std::uint64_t handled = kFirstAbiAccess;
  if (abi >= kFirstReferAbi) {
    handled |= LANDLOCK_ACCESS_FS_REFER;
  }
  if (abi >= kFirstTruncateAbi) {
    handled |= kAccessTruncate;
  }
  return handled;
}

void add_file_reach_rules(int ruleset, const FileReach& reach, int abi) {
  const Reaches reaches(reach, handled_file_access(abi));
  const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) {
    return;
  }
  RuleWriter(ruleset, reaches).walk("/", root, true, 0);
  ::close(root);
}

}  // namespace mirevast::platform
