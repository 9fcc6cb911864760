#pragma once
// What a confined run may do with files, by absolute paths, and the access that follows at any
// one path. The kernel's rules (linux/desktop_control/file_reach_rules) and the words that
// explain a refused access both read the access here, so the two never disagree.

#include <string>
#include <string_view>
#include <vector>

namespace mirevast::platform {

// A run reads everywhere but in `closed`, which it can neither read nor list; it writes beneath
// `writable` only. A `read_only` place keeps what lies beneath it from a writable place around
// it, and a writable place beneath a read-only one is writable again: the deepest place that
// holds a path decides. A place that does not exist yet cannot be made where the run may not
// write.
struct FileReach {
  std::vector<std::string> writable;
  std::vector<std::string> read_only;
  std::vector<std::string> closed;
};

enum class PlaceAccess { writable, read_only, closed };

// One place by a path the kernel meets: absolute, lexically normal, without a closing "/".
struct ReachPlace {
  std::string path;
  PlaceAccess access;
};

// A writable place only where it really lies (a link to it is not granted, and one that does not
// exist is left out); a read-only or closed place as written and where it really lies, so that no
// link on the way leads around it.
std::vector<ReachPlace> reach_places(const FileReach& reach);

// Closed at or beneath a closed place; otherwise the deepest place that holds the path decides,
// a read-only one where two lie alike; read-only where none holds it.
PlaceAccess access_at(const std::vector<ReachPlace>& places, std::string_view path);

// Whether a closed place lies strictly beneath the folder: such a folder cannot be listed.
bool holds_closed_place(const std::vector<ReachPlace>& places, std::string_view folder);

// By the text alone: `place` itself, or a path beneath it.
bool at_or_beneath(std::string_view path, std::string_view place);

}  // namespace mirevast::platform
