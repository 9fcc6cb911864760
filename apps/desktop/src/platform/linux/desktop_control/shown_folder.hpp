#pragma once
// The folder a confined run sees with only some of its entries (ShownFolder, file_reach.hpp).
//
// Landlock alone cannot do it: it lets a folder be listed or not, never listed without some of
// its names. So the run gets a mount namespace of its own, in a user namespace of its own so that
// a user without rights beyond their own gets one too (and root in CI alike): there an empty
// in-memory folder is made in the run's own temporary folder, each shown entry is bound into it
// from where it really lies (a folder with what is mounted inside it, and only if it is still the
// very file or folder that was planned), a link is made anew with the same target, the folders on
// the way to a deeper entry are made empty, a place the run cannot read inside a shown folder gets
// an empty folder laid over it, and then the whole is moved over the real folder. Only the user's
// own ids are mapped, each to itself, so that the user's files keep their owner (others' show as
// nobody). The rights stay Landlock's, by the real files (file_reach_rules.hpp): the in-memory
// folder is granted listing alone, so that its names can be listed and nothing in it made.
//
// All of it happens in the forked child between fork and exec, in system calls only, before the
// Landlock domain, which forbids any change of mounts afterwards; the mounts go to no other
// namespace. Where the kernel allows no user namespace (switched off, or its rights refused by a
// security module) no view can be made, and the run is refused: it never runs with the names
// open.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/file_reach.hpp"

namespace mirevast::platform {

// One step of making the view, in order: the folders on the way before what lies in them, the
// empty folders laid over places the run cannot read last.
struct ViewStep {
  enum class Kind { folder, bound_folder, bound_file, link, cover };
  Kind kind = Kind::folder;
  std::string staged;  // where it stands in the view while it is made
  std::string source;  // bound: where it really lies; link: the link's target
  dev_t device = 0;    // bound: what it was when planned
  ino_t inode = 0;
};

// Prepared in the parent, with every text the child needs.
struct FolderView {
  std::string folder;   // where it really lies: the view is laid over it
  std::string staging;  // an empty folder's path in the run's temporary folder
  std::string options;  // of the in-memory folder: the real one's mode, a small size
  std::string uid_map;
  std::string gid_map;
  std::vector<ViewStep> steps;
};

// None where the reach shows no folder, or where the shown folder is the root or is missing;
// nothing is read but the shown folder's entries and what the reach names.
std::optional<FolderView> plan_folder_view(const FileReach& reach,
                                           const std::string& temporary_folder);

// In the forked child, with the Landlock ruleset still open: false when a step failed, and then
// nothing may run. An entry that is gone, or is no longer what was planned, is left out.
bool enter_folder_view(const FolderView& view, int ruleset);

}  // namespace mirevast::platform
