#pragma once
// The user's German text for each chat error, chosen at the command edge; the detail is logged
// first, and a failure underneath the turn is told as its own error would be.

#include "assistant/chat/chat_error.hpp"
#include "commands/command_error.hpp"

namespace mirevast::chat {

commands::CommandError to_failure(const ChatError& error);

}  // namespace mirevast::chat
