#pragma once
// The places of a Linux desktop where programs keep credentials, as absolute paths: keys,
// browser profiles, keyrings and password managers, the tokens of command-line tools, editors'
// and messengers' signed-in state, shell histories. A released shell neither reads nor lists
// them (shell_reach.hpp). The one list, with why each place is on it, is in the source file.

#include <filesystem>
#include <string>
#include <vector>

namespace mirevast::app_control {

// Each place beneath the home folder, and beneath the configuration, data and state folders
// both as the environment names them and where they lie by default: a login reads the default
// ones, whatever this program's environment says.
std::vector<std::string> credential_places(const std::filesystem::path& home);

}  // namespace mirevast::app_control
