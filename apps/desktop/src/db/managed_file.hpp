#pragma once
// Turning a stored relative path into the file it names, refusing every path that could reach
// outside the managed folder it belongs to. Looks only; changes nothing.

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace mirevast::db {

struct ManagedFileAbsent {};
struct ManagedFileRefused {
  std::string reason;  // German, for the caller to report or record
};
// The path as joined (not canonical), of something that is not a folder.
using ManagedFileOutcome =
    std::variant<std::filesystem::path, ManagedFileAbsent, ManagedFileRefused>;

// `managed_dir` is one of the managed folders (runtime/app_dirs), directly in data_dir; a name
// read from stored data is checked against that list before it comes here. A path that cannot
// be made canonical is refused.
ManagedFileOutcome resolve_managed_file(const std::filesystem::path& data_dir,
                                        std::string_view managed_dir, std::string_view stored_path);

}  // namespace mirevast::db
