/*
 * Turns a reach's lists into one flat list of places and answers from it which access a path has.
 * reach_places must run first, since the other functions compare text alone and rely on its
 * absolute, normalised paths. access_at makes the decision for a single path, and the two folder
 * queries ask it again for each place beneath the folder.
 */
#include "platform/file_reach.hpp"

#include <filesystem>
#include <system_error>

#include "base/path_inside.hpp"

namespace mirevast::platform {

namespace {

std::string without_closing_separator(std::string path) {
  // The size check keeps the root "/" from becoming empty.
  while (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  return path;
}

void add_writable(std::vector<ReachPlace>& places, const std::string& written) {
  const auto real = base::canonical_path(written);
  std::error_code missing;
  // The error_code overload does not throw; a failed lookup counts as absent, so the place grants
  // nothing.
  if (real && std::filesystem::exists(*real, missing)) {
    places.push_back({without_closing_separator(real->string()), PlaceAccess::writable});
  }
}

void add_kept(std::vector<ReachPlace>& places, const std::string& written, PlaceAccess access) {
  const std::filesystem::path path(written);
  // A relative path is dropped, as it could never match the absolute paths asked about.
  if (!path.is_absolute()) {
    return;
  }
  // "/a/x/../b/" becomes "/a/b/" and then "/a/b".
  const std::string as_written = without_closing_separator(path.lexically_normal().string());
  places.push_back({as_written, access});
  if (const auto real = base::canonical_path(path)) {
    std::string real_text = without_closing_separator(real->string());
    if (real_text != as_written) {
      places.push_back({std::move(real_text), access});
    }
  }
}

// The larger, the stricter.
int strictness(PlaceAccess access) {
  // Relies on PlaceAccess being declared from writable to closed; reordering the enum changes
  // which place wins a tie.
  return static_cast<int>(access);
}

// Whether a place strictly beneath the folder has an access that `kept` names.
template <typename Kept>
bool holds_place(const std::vector<ReachPlace>& places, std::string_view folder, Kept kept) {
  for (const ReachPlace& place : places) {
    // The place's own access is not enough: a closed place above it or a stricter duplicate may
    // overrule it, so access_at decides.
    if (place.path.size() > folder.size() && at_or_beneath(place.path, folder) &&
        kept(access_at(places, place.path))) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool at_or_beneath(std::string_view path, std::string_view place) {
  // The character after the prefix must be a separator, so "/a/bc" is not beneath "/a/b". The root
  // already ends in one and needs its own case.
  return path.starts_with(place) &&
         (path.size() == place.size() || place == "/" || path[place.size()] == '/');
}

std::vector<ReachPlace> reach_places(const FileReach& reach) {
  std::vector<ReachPlace> places;
  for (const std::string& path : reach.writable) {
    add_writable(places, path);
  }
  for (const std::string& path : reach.read_only) {
    add_kept(places, path, PlaceAccess::read_only);
  }
  for (const std::string& path : reach.unreadable) {
    add_kept(places, path, PlaceAccess::unreadable);
  }
  for (const std::string& path : reach.closed) {
    add_kept(places, path, PlaceAccess::closed);
  }
  return places;
}

PlaceAccess access_at(const std::vector<ReachPlace>& places, std::string_view path) {
  const ReachPlace* deepest = nullptr;
  for (const ReachPlace& place : places) {
    if (!at_or_beneath(path, place.path)) {
      continue;
    }
    if (place.access == PlaceAccess::closed) {
      return PlaceAccess::closed;
    }
    // Places that hold the same path are all prefixes of it, so the longer text is the deeper
    // place and equal length means the same place. With "/w" writable and "/w/a" read-only,
    // "/w/a/f" is read-only.
    const bool deeper = deepest == nullptr || place.path.size() > deepest->path.size();
    const bool stricter_alike = deepest != nullptr && place.path.size() == deepest->path.size() &&
                                strictness(place.access) > strictness(deepest->access);
    if (deeper || stricter_alike) {
      deepest = &place;
    }
  }
  return deepest == nullptr ? PlaceAccess::unreadable : deepest->access;
}

bool is_readable(PlaceAccess access) {
  return access == PlaceAccess::writable || access == PlaceAccess::read_only;
}

bool holds_unreadable_place(const std::vector<ReachPlace>& places, std::string_view folder) {
  return holds_place(places, folder, [](PlaceAccess access) { return !is_readable(access); });
}

bool holds_unwritable_place(const std::vector<ReachPlace>& places, std::string_view folder) {
  return holds_place(places, folder,
                     [](PlaceAccess access) { return access != PlaceAccess::writable; });
}

}  // namespace mirevast::platform
