#pragma once
// The data folder of the application state, for commands that work on its files.

#include <filesystem>
#include <string_view>

#include "commands/args.hpp"

namespace mirevast::commands {

inline constexpr std::string_view kDataFolderUnknown =
    "Konnte das App-Datenverzeichnis nicht bestimmen.";

// Refused with kDataFolderUnknown while the state names no data folder.
Arg<std::filesystem::path> app_data_folder(const Call& call);

}  // namespace mirevast::commands
