#pragma once
// Where the program keeps its files: the data folder (database, diagnostics, exports, …) and
// the log folder, both under the application identifier.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/identity.hpp"

namespace mirevast::runtime {

// $XDG_DATA_HOME/com.kelmaro.app, else ~/.local/share/com.kelmaro.app.
std::expected<std::filesystem::path, std::string> data_dir();
// $XDG_STATE_HOME/com.kelmaro.app/logs, else ~/.local/state/com.kelmaro.app/logs.
std::expected<std::filesystem::path, std::string> log_dir();

}  // namespace mirevast::runtime
