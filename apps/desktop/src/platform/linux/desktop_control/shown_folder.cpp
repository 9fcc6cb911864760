/*
 * Splits the work at the fork: the parent turns a reach into an ordered list of steps, and the
 * child carries that list out with mounts. plan_folder_view settles the real folder, feeds the
 * sorted entries to ViewPlanner, which drops unsuitable ones silently, and then lets it add the
 * covers. enter_folder_view enters new namespaces, builds the tree in the staging folder step by
 * step and moves it over the real folder. FolderView carries the ids, paths and mount options
 * across, and the device and inode in a bound step let the child notice a change since planning.
 */
#include "platform/linux/desktop_control/shown_folder.hpp"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

#include "base/path_inside.hpp"

namespace mirevast::platform {

namespace {

// Applied after sorting and removing duplicates, so the entries kept are the first 4096 in byte
// order.
constexpr std::size_t kMostShownEntries = 4096;
// Mount points and empty folders only: the inodes are what it holds.
constexpr std::string_view kViewSize = "size=256k";
constexpr const char* kCoverOptions = "size=4k,nr_inodes=2,mode=0700";
constexpr mode_t kMadeFolderMode = 0700;

// "a/b/c" with no empty, "." or ".." segment, not absolute.
bool is_plain_relative(std::string_view entry) {
  if (entry.empty() || entry.front() == '/' || entry.back() == '/') {
    return false;
  }
  std::size_t start = 0;
  // For "a/b" the segments start at 0 and 2, and the next start, 4, is past the size of 3 and ends
  // the loop.
  while (start <= entry.size()) {
    const std::size_t end = std::min(entry.find('/', start), entry.size());
    const std::string_view segment = entry.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") {
      return false;
    }
    start = end + 1;
  }
  return true;
}

// Uses lstat, so a link is reported as a link and not as what it points to. Any failure, not just
// a missing path, gives none.
std::optional<struct stat> status_of(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return status;
}

// Every folder on the way from the shown folder to the entry is a real folder, no link.
bool way_is_plain(const std::string& folder, std::string_view entry) {
  // For "a/b/c" this checks "a" and "a/b" but not the entry itself, which may be a link. A missing
  // folder on the way also fails.
  std::size_t slash = entry.find('/');
  while (slash != std::string_view::npos) {
    const auto status = status_of(folder + "/" + std::string(entry.substr(0, slash)));
    if (!status || !S_ISDIR(status->st_mode)) {
      return false;
    }
    slash = entry.find('/', slash + 1);
  }
  return true;
}

// Relies on call order: add is called with entries in sorted order, then cover_unreadable_places
// once, since it looks only inside folders already bound, then steps, which moves the list out.
class ViewPlanner {
 public:
  ViewPlanner(std::string folder, std::string staging, const FileReach& reach)
      : folder_(std::move(folder)), staging_(std::move(staging)), places_(reach_places(reach)) {}

  // An entry below a folder that could not be bound itself can still be added: its parent then
  // appears as an empty made folder holding just the shown names.
  void add(std::string_view entry) {
    if (!is_plain_relative(entry) || inside_bound(entry) || !way_is_plain(folder_, entry)) {
      return;
    }
    const std::string real = folder_ + "/" + std::string(entry);
    const auto status = status_of(real);
    if (!status) {
      return;
    }
    ViewStep step{.kind = ViewStep::Kind::link,
                  .staged = staged(entry),
                  .source = {},
                  .device = status->st_dev,
                  .inode = status->st_ino};
    if (S_ISLNK(status->st_mode)) {
      std::error_code unreadable;
      // The target is kept as text and not followed. A target inside the shown folder that is not
      // shown itself leads nowhere once the view lies over that folder.
      step.source = std::filesystem::read_symlink(real, unreadable).string();
      if (unreadable) {
        return;
      }
    } else if (S_ISDIR(status->st_mode) || S_ISREG(status->st_mode)) {
      // A folder the run cannot read would be listable through the view's own right.
      if (!is_readable(access_at(places_, real))) {
        return;
      }
      step.kind =
          S_ISDIR(status->st_mode) ? ViewStep::Kind::bound_folder : ViewStep::Kind::bound_file;
      step.source = real;
    } else {
      // Sockets, pipes and device nodes never enter the view.
      return;
    }
    // Runs only after the last check, so a dropped entry leaves no empty parent folders behind,
    // and before the entry's own step, which needs its parent to exist.
    add_folders_on_the_way(entry);
    if (step.kind == ViewStep::Kind::bound_folder) {
      folders_.insert(std::string(entry));
    } else if (step.kind == ViewStep::Kind::link) {
      links_.insert(std::string(entry));
    }
    steps_.push_back(std::move(step));
  }

  // The places the run cannot read inside a bound folder, each under an empty one; a deeper one
  // lies under it already.
  void cover_unreadable_places() {
    std::vector<std::string> covered;
    for (const ReachPlace& place : places_) {
      // The length and prefix tests must come before relative(), whose substr throws on the
      // folder's own path. With the folder "/home/u", "/home/u/x" gives "x".
      if (place.path.size() <= folder_.size() || !at_or_beneath(place.path, folder_) ||
          is_readable(access_at(places_, place.path)) ||
          !strictly_beneath_one(folders_, relative(place.path)) ||
          !way_is_plain(folder_, relative(place.path))) {
        continue;
      }
      const auto status = status_of(place.path);
      // A file needs no cover: the right inherited from the view is to list folders, which does
      // not open files.
      if (status && S_ISDIR(status->st_mode)) {
        covered.push_back(place.path);
      }
    }
    std::ranges::sort(covered);
    const std::string* last = nullptr;
    for (const std::string& path : covered) {
      if (last != nullptr && at_or_beneath(path, *last)) {
        continue;
      }
      steps_.push_back({.kind = ViewStep::Kind::cover,
                        .staged = staged(relative(path)),
                        .source = {},
                        .device = 0,
                        .inode = 0});
      last = &path;
    }
  }

  std::vector<ViewStep> steps() && { return std::move(steps_); }

 private:
  std::string relative(const std::string& path) const { return path.substr(folder_.size() + 1); }
  std::string staged(std::string_view entry) const { return staging_ + "/" + std::string(entry); }

  static bool strictly_beneath_one(const std::set<std::string>& entries, std::string_view entry) {
    return std::ranges::any_of(entries, [&](const std::string& above) {
      return entry.size() > above.size() && at_or_beneath(entry, above);
    });
  }

  // At or beneath an entry bound or linked already: the view holds it as it is there.
  bool inside_bound(std::string_view entry) const {
    // Bound files are not looked up here, as an entry beneath a file already fails way_is_plain.
    const std::string text(entry);
    return folders_.contains(text) || links_.contains(text) ||
           strictly_beneath_one(folders_, entry) || strictly_beneath_one(links_, entry);
  }

  void add_folders_on_the_way(std::string_view entry) {
    std::size_t slash = entry.find('/');
    while (slash != std::string_view::npos) {
      std::string way(entry.substr(0, slash));
      // Outermost first: "a/b/c" adds "a", then "a/b". A later "a/d" must not add "a" again,
      // because mkdir fails on an existing folder and would fail the whole view.
      if (made_.insert(way).second) {
        steps_.push_back({.kind = ViewStep::Kind::folder,
                          .staged = staged(way),
                          .source = {},
                          .device = 0,
                          .inode = 0});
      }
      slash = entry.find('/', slash + 1);
    }
  }

  std::string folder_;
  std::string staging_;
  std::vector<ReachPlace> places_;
  std::vector<ViewStep> steps_;
  std::set<std::string> made_;
  std::set<std::string> folders_;  // bound: nothing beneath them is added again
  std::set<std::string> links_;    // made anew: the same
};

// One line of a user namespace map: the id inside, the id outside and a length of one, so 1000
// gives "1000 1000 1".
std::string id_map(unsigned id) {
  return std::to_string(id) + " " + std::to_string(id) + " 1\n";
}

bool write_text(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  // Written in a single call, as the kernel accepts an id map only once and whole; a short write
  // counts as failure.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return ::close(fd) == 0 && written;
}

bool enter_namespaces(const FolderView& view) {
  // The /proc files of a process that cannot be dumped belong to root, so that it could not
  // write its own maps: dumpable only while it does, when none of the program's descriptors is
  // open any more.
  ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
  // The order is fixed: the maps belong to the new user namespace, and without privileges the
  // kernel takes a gid map only after setgroups is denied.
  const bool entered = ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
                       write_text("/proc/self/setgroups", "deny") &&
                       write_text("/proc/self/uid_map", view.uid_map) &&
                       write_text("/proc/self/gid_map", view.gid_map);
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  // Makes every mount private to this namespace, so that the binds and the move that follow do not
  // spread to the rest of the system.
  return entered && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Bound from where it really lies, and only if that is still what was planned: anything else
// is taken away again at once, and the entry left out.
bool bind(const ViewStep& step) {
  // A bind mount needs a target of the same type, so an empty folder or file is made first. The
  // name must be new, or the step fails.
  bool ready = false;
  if (step.kind == ViewStep::Kind::bound_folder) {
    ready = ::mkdir(step.staged.c_str(), kMadeFolderMode) == 0;
  } else {
    const int made = ::open(step.staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ready = made >= 0 && ::close(made) == 0;
  }
  if (!ready) {
    return false;
  }
  if (::mount(step.source.c_str(), step.staged.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) {
    // A source that has vanished since planning does not fail the view; any other mount error
    // does.
    return errno == ENOENT || errno == ENOTDIR;
  }
  // Compares what was actually mounted, not the source path beforehand, so nothing can change
  // between check and mount. If a link has taken the source's place, mount follows it and the
  // inode differs.
  struct stat status {};
  if (::lstat(step.staged.c_str(), &status) == 0 && status.st_dev == step.device &&
      status.st_ino == step.inode) {
    return true;
  }
  // Detached lazily, because mounts brought along by MS_REC would keep a plain unmount busy.
  return ::umount2(step.staged.c_str(), MNT_DETACH) == 0;
}

bool make_step(const ViewStep& step) {
  switch (step.kind) {
    case ViewStep::Kind::folder:
      return ::mkdir(step.staged.c_str(), kMadeFolderMode) == 0;
    case ViewStep::Kind::bound_folder:
    case ViewStep::Kind::bound_file:
      return bind(step);
    case ViewStep::Kind::link:
      return ::symlink(step.source.c_str(), step.staged.c_str()) == 0;
    case ViewStep::Kind::cover:
      return ::mount("tmpfs", step.staged.c_str(), "tmpfs",
                     MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC, kCoverOptions) == 0;
  }
  return false;
}

// The in-memory folder may be listed, which every folder beneath it inherits: those the run
// could not list are covered, and the rest grant it themselves.
bool grant_listing(const FolderView& view, int ruleset) {
  // Opened by the real folder's path, which names the in-memory folder only after the move; called
  // earlier, this would grant listing of the real one.
  const int folder = ::open(view.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    return false;
  }
  landlock_path_beneath_attr rule{};
  rule.allowed_access = LANDLOCK_ACCESS_FS_READ_DIR;
  rule.parent_fd = folder;
  const bool granted =
      ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
  ::close(folder);
  return granted;
}

}  // namespace

std::optional<FolderView> plan_folder_view(const FileReach& reach,
                                           const std::string& temporary_folder) {
  if (!reach.shown || temporary_folder.empty()) {
    return std::nullopt;
  }
  // Resolved first, so that the steps and the final move name the folder itself, not a link to it.
  const auto real = base::canonical_path(reach.shown->folder);
  const auto status = real ? status_of(real->string()) : std::nullopt;
  if (!real || *real == "/" || !status || !S_ISDIR(status->st_mode)) {
    return std::nullopt;
  }
  FolderView view;
  view.folder = real->string();
  view.staging = temporary_folder + "/.view";
  ViewPlanner planner(view.folder, view.staging, reach);
  std::vector<std::string> entries = reach.shown->entries;
  // Puts "a" before "a/b", so the deeper entry is dropped as already held. The other way round,
  // "a" would be made as an empty folder first and binding it would then fail.
  std::ranges::sort(entries);
  // A file named twice would be planned twice, and the second bind would fail on the name already
  // there.
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  if (entries.size() > kMostShownEntries) {
    entries.resize(kMostShownEntries);
  }
  for (const std::string& entry : entries) {
    planner.add(entry);
  }
  planner.cover_unreadable_places();
  view.steps = std::move(planner).steps();
  char mode[8] = {};
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status->st_mode & 07777));
  // A step takes at most one inode of the in-memory folder, and covers take none, being mounts of
  // their own. Three steps give nr_inodes=11, and the folder's root uses one of the spare ones.
  view.options = std::string(kViewSize) + ",nr_inodes=" + std::to_string(view.steps.size() + 8) +
                 ",mode=" + mode;
  // Read in the parent, because after unshare and before the maps are written the child would see
  // only the overflow id.
  view.uid_map = id_map(::geteuid());
  view.gid_map = id_map(::getegid());
  return view;
}

bool enter_folder_view(const FolderView& view, int ruleset) {
  if (!enter_namespaces(view) || ::mkdir(view.staging.c_str(), kMadeFolderMode) != 0 ||
      ::mount("tmpfs", view.staging.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
              view.options.c_str()) != 0) {
    return false;
  }
  for (const ViewStep& step : view.steps) {
    if (!make_step(step)) {
      return false;
    }
  }
  // The move comes after all steps, since it hides the real folder the sources are bound from. It
  // also frees the staging folder for rmdir. The final chdir matters because a working directory
  // set earlier would still stand in the hidden real folder.
  return ::mount(view.staging.c_str(), view.folder.c_str(), nullptr, MS_MOVE, nullptr) == 0 &&
         ::rmdir(view.staging.c_str()) == 0 && grant_listing(view, ruleset) &&
         ::chdir(view.folder.c_str()) == 0;
}

}  // namespace mirevast::platform
