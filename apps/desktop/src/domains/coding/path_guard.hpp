#pragma once
// The guard on every project name and relative path that comes from the front end: nothing may
// lead out of its project folder ("..", an absolute or drive form), and no name may be one that
// Windows cannot store (forbidden characters, a trailing dot or blank, a device name), so a
// project can be copied to any machine. Links are the beneath-open facility's part.

#include <expected>
#include <string>
#include <string_view>

namespace mirevast::coding {

struct ProjectPathError {
  enum class Case {
    empty,
    absolute,
    outside_project,
    forbidden_character,
    reserved_device_name,
    trailing_dot_or_space,
    too_long,
    outside_via_link,
  };
  Case kind;
  std::string text = {};  // the offending name, segment or path as given
};

inline constexpr std::size_t kLongestPath = 1000;
inline constexpr std::size_t kLongestSegment = 120;
inline constexpr std::size_t kDeepestPath = 32;

std::string path_error_message(const ProjectPathError& error);

std::expected<void, ProjectPathError> validate_path_segment(std::string_view segment);
std::expected<void, ProjectPathError> validate_project_name(std::string_view name);

// The path below the project folder, segments joined by "/", with "." and ".." taken away.
std::expected<std::string, ProjectPathError> resolve_project_path(std::string_view path);

}  // namespace mirevast::coding
