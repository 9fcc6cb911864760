#pragma once
// Start with the user's session: an entry the session reads at login that starts the program.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/desktop_error.hpp"

namespace mirevast::platform {

struct AutostartEntry {
  std::string_view identifier;  // names the entry
  std::string_view name;        // what the session's settings list
  std::filesystem::path program;
  std::string_view argument;  // one argument after the program
};

// The entry's file inside `config_dir` (the user's configuration folder).
std::filesystem::path autostart_entry(const std::filesystem::path& config_dir,
                                      std::string_view identifier);

std::expected<void, DesktopError> enable_autostart(const std::filesystem::path& config_dir,
                                                   const AutostartEntry& entry);
std::expected<void, DesktopError> disable_autostart(const std::filesystem::path& config_dir,
                                                    std::string_view identifier);
bool autostart_enabled(const std::filesystem::path& config_dir, std::string_view identifier);

// The user's configuration folder.
std::filesystem::path user_config_dir();

}  // namespace mirevast::platform
