#pragma once
// Folder rights: the data folder is for the user running the program alone.

#include <filesystem>
#include <optional>
#include <string>

namespace mirevast::platform {

// chmod 0700 for the process's own user. Never fails the start: a failure is logged as a
// warning and also answered, so tests can see why.
std::optional<std::string> restrict_directory_permissions(const std::filesystem::path& dir);

}  // namespace mirevast::platform
