/*
 * Both yes-or-no questions go through path_below, which resolves the two paths with canonical_path
 * and compares them part by part. It has three outcomes: a remainder, none, or an error. An error
 * makes path_inside and path_outside both false, so neither can stand in for the negation of the
 * other.
 */
#include "base/path_inside.hpp"

#include <algorithm>
#include <system_error>

#include "base/try.hpp"

namespace mirevast::base {

namespace fs = std::filesystem;

std::expected<fs::path, std::string> canonical_path(const fs::path& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  if (ec) {
    return std::unexpected(ec.message());
  }
  fs::path resolved = fs::weakly_canonical(absolute, ec);
  if (ec) {
    return std::unexpected(ec.message());
  }
  // "folder/" of a folder that does not exist keeps its empty last part.
  if (!resolved.has_filename() && resolved.has_relative_path()) {
    // Left in place, the empty part would belong to the base: "/x/new/" would then not contain
    // "/x/new/file".
    resolved = resolved.parent_path();
  }
  return resolved;
}

std::expected<std::optional<fs::path>, std::string> path_below(const fs::path& path,
                                                               const fs::path& folder) {
  MIREVAST_TRY(const fs::path base, canonical_path(folder));
  MIREVAST_TRY(const fs::path target, canonical_path(path));
  // Whole parts are compared, not characters, so "/data/ab" does not count as below "/data/a".
  auto [in_base, in_target] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
  if (in_base != base.end()) {
    return std::optional<fs::path>();
  }
  fs::path rest;
  for (; in_target != target.end(); ++in_target) {
    rest /= *in_target;
  }
  return std::optional(rest);
}

bool path_inside(const fs::path& path, const fs::path& folder, PathBound bound) {
  const auto below = path_below(path, folder);
  return below && below->has_value() && (bound == PathBound::equal_allowed || !(*below)->empty());
}

bool path_outside(const fs::path& path, const fs::path& folder) {
  const auto below = path_below(path, folder);
  return below && !below->has_value();
}

}  // namespace mirevast::base
