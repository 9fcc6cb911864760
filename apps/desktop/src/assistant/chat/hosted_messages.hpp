#pragma once
// A turn's context as the hosted AI chat reads it: every system text joined into one system
// message in front, then the user's and the assistant's messages in their order, each with
// its text as content.

#include <span>

#include "ai_diru/chat.hpp"
#include "base/json.hpp"

namespace mirevast::chat {

Json hosted_chat_messages(std::span<const ai::ChatMessage> messages);

}  // namespace mirevast::chat
