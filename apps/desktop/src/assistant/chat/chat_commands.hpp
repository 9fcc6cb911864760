#pragma once
// The conversation commands of the front end (list, open, rename, delete), each within the
// caller's account, and the stop command of a running answer.

#include "commands/registry.hpp"

namespace mirevast::chat {

void register_chat_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::chat
