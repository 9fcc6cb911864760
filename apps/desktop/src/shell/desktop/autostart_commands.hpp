#pragma once
// The page's start-with-the-session commands: "enable", "disable" and "is_enabled", for this
// program in the user's configuration folder.

#include <string_view>

#include "commands/command.hpp"

namespace mirevast::shell {

commands::Outcome run_autostart_command(std::string_view command);

}  // namespace mirevast::shell
