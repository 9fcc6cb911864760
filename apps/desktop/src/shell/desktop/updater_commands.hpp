#pragma once
// The updater's built-in commands for the page: "check", "download", "install" and
// "download_and_install". They talk to the network, so they run on a thread of their own and
// answer once, from that thread; download progress goes to the page channel named "onEvent".

#include <functional>
#include <memory>
#include <string_view>

#include "commands/command.hpp"
#include "shell/desktop/page_events.hpp"

namespace mirevast::shell {

bool is_updater_command(std::string_view key);

void run_updater_command(std::string_view key, const Json& args, std::shared_ptr<PageEvents> events,
                         std::function<void(commands::Outcome)> answer);

}  // namespace mirevast::shell
