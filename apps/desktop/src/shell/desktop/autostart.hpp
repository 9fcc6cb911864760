#pragma once
// Start with the user's session: an XDG autostart entry that starts the program minimized.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "commands/command.hpp"

namespace mirevast::shell {

// The entry's file inside `config_dir` (the user's configuration folder).
std::filesystem::path autostart_entry(const std::filesystem::path& config_dir);

std::expected<void, std::string> enable_autostart(const std::filesystem::path& config_dir,
                                                  const std::filesystem::path& program);
std::expected<void, std::string> disable_autostart(const std::filesystem::path& config_dir);
bool autostart_enabled(const std::filesystem::path& config_dir);

// The page's "enable", "disable" and "is_enabled" for this program and the user's folder.
commands::Outcome run_autostart_command(std::string_view command);

}  // namespace mirevast::shell
