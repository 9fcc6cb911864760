#pragma once
// The chat's own state for the whole run: the limits its reads of the hosted AI chat keep.
// Made once by the composition root; reached as state.service<chat::ChatService>(). Tests
// shorten the limits to see a stall within a second.

#include "cloud/ai_chat_stream.hpp"

namespace mirevast::chat {

struct ChatService {
  cloud::HostedChatLimits hosted_chat_limits;
};

}  // namespace mirevast::chat
