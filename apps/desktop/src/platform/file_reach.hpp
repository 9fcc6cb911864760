#pragma once
// What a confined run may do with files, by absolute paths, and the access that follows at any
// one path. The kernel's rules (linux/desktop_control/file_reach_rules) and the words that
// explain a refused access both read the access here, so the two never disagree.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::platform {

// A folder the run sees with only some of its entries, so that it learns not even the names of
// the others. Each entry is a path below it ("a" or "a/b") shown as it really is: a folder or a
// file in its place, with the rights the reach gives it there, and a link as a link to the same
// target. A folder on the way to a deeper entry holds only the entries shown in it, and a place
// the run cannot read that lies in a shown folder is shown empty.
struct ShownFolder {
  std::string folder;
  std::vector<std::string> entries;
};

// An allow-list: a run reads beneath `read_only` places and reads and writes beneath `writable`
// ones, and nothing else. The deepest place that holds a path decides: a read-only place keeps
// writes out of a writable one around it, an `unreadable` place keeps everything out of a
// readable one around it, and a deeper place of another kind opens again what it names. A
// `closed` place stays shut whatever lies beneath it: neither read nor listed nor written. A
// place that does not exist yet cannot be made where the run may not write.
struct FileReach {
  std::vector<std::string> writable = {};
  std::vector<std::string> read_only = {};
  std::vector<std::string> unreadable = {};
  std::vector<std::string> closed = {};
  std::optional<ShownFolder> shown = {};
};

enum class PlaceAccess { writable, read_only, unreadable, closed };

// One place by a path the kernel meets: absolute, lexically normal, without a closing "/".
struct ReachPlace {
  std::string path;
  PlaceAccess access;
};

// A writable place only where it really lies (a link to it is not granted, and one that does not
// exist is left out); any other place as written and where it really lies, so that no link on
// the way leads around it.
std::vector<ReachPlace> reach_places(const FileReach& reach);

// Closed at or beneath a closed place; otherwise the deepest place that holds the path decides,
// the stricter one where two lie alike; unreadable where none holds it.
PlaceAccess access_at(const std::vector<ReachPlace>& places, std::string_view path);

bool is_readable(PlaceAccess access);

// Whether a place the run cannot read lies strictly beneath the folder: such a folder cannot be
// listed, though what the run may read in it is reached by its name.
bool holds_unreadable_place(const std::vector<ReachPlace>& places, std::string_view folder);

// Whether a place the run cannot write lies strictly beneath the folder: nothing new can be made
// in such a folder, though what lies in it is written where the reach allows.
bool holds_unwritable_place(const std::vector<ReachPlace>& places, std::string_view folder);

// By the text alone: `place` itself, or a path beneath it.
bool at_or_beneath(std::string_view path, std::string_view place);

}  // namespace mirevast::platform
