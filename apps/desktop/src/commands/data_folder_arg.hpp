#pragma once
// The data folder of the application state, for commands that work on its files.

#include <filesystem>
#include <string_view>

#include "commands/args.hpp"

namespace mirevast::commands {

inline constexpr std::string_view kDataFolderUnknown =
    "Konnte das App-Datenverzeichnis nicht bestimmen.";

// Refused with `unknown` (kDataFolderUnknown unless the command words it itself) while the
// state names no data folder.
Arg<std::filesystem::path> app_data_folder(const Call& call,
                                           std::string_view unknown = kDataFolderUnknown);

}  // namespace mirevast::commands
