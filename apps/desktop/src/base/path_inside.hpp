#pragma once
// Whether a path lies inside a folder, judged on the forms the file system resolves both to:
// symbolic links, "." and ".." are followed, and a part that does not exist yet is taken as
// written. Every guard on where a file may be opened, written or found asks here, and each fails
// closed: a path that cannot be made canonical (a link loop, a name too long, an empty path) is
// neither inside nor outside.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace mirevast::base {

enum class PathBound {
  strictly_below,  // the folder itself does not count as inside
  equal_allowed,   // the folder itself counts as inside
};

// The form the file system resolves a path to (absolute, links followed, a part that does not
// exist yet taken as written); the file system's text when it cannot be had.
std::expected<std::filesystem::path, std::string> canonical_path(const std::filesystem::path& path);

// The part of `path` below `folder`: empty for the folder itself, none when `path` lies
// elsewhere; an error (the file system's text) when either cannot be made canonical.
std::expected<std::optional<std::filesystem::path>, std::string> path_below(
    const std::filesystem::path& path, const std::filesystem::path& folder);

// True only when both resolve and `path` lies inside `folder`.
bool path_inside(const std::filesystem::path& path, const std::filesystem::path& folder,
                 PathBound bound);

// True only when both resolve and `path` is neither `folder` nor inside it.
bool path_outside(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace mirevast::base
