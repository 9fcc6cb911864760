#pragma once
// The data folder of the application state, for commands that work on its files.

#include <filesystem>
#include <string_view>

#include "commands/args.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::commands {

// Refused with `unknown` (runtime::kDataFolderUnknown unless the command words it itself) while the
// state names no data folder.
Arg<std::filesystem::path> app_data_folder(const Call& call,
                                           std::string_view unknown = runtime::kDataFolderUnknown);

}  // namespace mirevast::commands
