#include "platform/linux/desktop_control/file_reach_rules.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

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

bool strictly_beneath(std::string_view path, std::string_view place) {
  return path.size() > place.size() && at_or_beneath(path, place);
}

// The rights of every path, from the places that name it.
class Reaches {
 public:
  Reaches(const FileReach& reach, std::uint64_t handled) : handled_(handled) {
    FileReach with_devices = reach;
    with_devices.writable.insert(with_devices.writable.end(), kWrittenDevices.begin(),
                                 kWrittenDevices.end());
    places_ = reach_places(with_devices);
    for (const ReachPlace& place : places_) {
      rights_.push_back(rights_at(place.path));
    }
  }

  std::uint64_t rights_at(std::string_view path) const {
    switch (access_at(places_, path)) {
      case PlaceAccess::closed:
      case PlaceAccess::unreadable:
        return 0;
      case PlaceAccess::read_only:
        return kReadAccess & handled_;
      case PlaceAccess::writable:
        break;
    }
    return (kReadAccess | kWriteAccess) & handled_;
  }

  // Whether a place beneath the folder may be used otherwise than the folder.
  bool varies_beneath(std::string_view folder, std::uint64_t own) const {
    for (std::size_t i = 0; i < places_.size(); ++i) {
      if (rights_[i] != own && strictly_beneath(places_[i].path, folder)) {
        return true;
      }
    }
    return false;
  }

  // The rights the folder shares with everything beneath it. A folder's rights hold for all that
  // lies beneath it, so one that holds a closed place cannot even be listed.
  std::uint64_t shared_beneath(std::string_view folder, std::uint64_t own) const {
    std::uint64_t shared = own;
    for (std::size_t i = 0; i < places_.size(); ++i) {
      if (strictly_beneath(places_[i].path, folder)) {
        shared &= rights_[i];
      }
    }
    return shared;
  }

 private:
  std::uint64_t handled_;
  std::vector<ReachPlace> places_;
  std::vector<std::uint64_t> rights_;  // what the run may do at each place itself
};

class RuleWriter {
 public:
  RuleWriter(int ruleset, const Reaches& reaches) : ruleset_(ruleset), reaches_(reaches) {}

  // A folder whose entries may all be used alike takes one rule; otherwise it takes what
  // everything beneath it shares, and each entry takes its own.
  void walk(const std::string& path, int fd, bool folder, std::uint64_t inherited) {
    const std::uint64_t own = reaches_.rights_at(path);
    if (!folder || !reaches_.varies_beneath(path, own)) {
      if ((own & ~inherited) != 0) {
        grant(fd, folder, own);
      }
      return;
    }
    const std::uint64_t here = reaches_.shared_beneath(path, own);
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
