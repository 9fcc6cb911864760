#pragma once
// The opener's commands for the page: "open_path", "open_url" and "reveal_item_in_dir", each
// acting only on a value inside its scope, through the desktop's default programs.

#include <string_view>

#include "commands/command.hpp"

namespace mirevast::shell {

commands::Outcome run_opener_command(std::string_view command, const Json& args);

}  // namespace mirevast::shell
