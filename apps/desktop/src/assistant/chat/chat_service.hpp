#pragma once
// The chat's own state for the whole run: the stages of a turn in their order, and the limits
// its reads of the hosted AI chat keep. Made once by the composition root, which lists the
// stages (app/chat_turn_stages.cpp); reached as state.service<chat::ChatService>(). Tests
// shorten the limits to see a stall within a second.

#include <vector>

#include "assistant/chat/turn_stage_result.hpp"
#include "cloud/ai_chat_stream.hpp"

namespace mirevast::chat {

struct ChatService {
  explicit ChatService(std::vector<TurnStage> turn_stages) : stages(std::move(turn_stages)) {}

  std::vector<TurnStage> stages;
  cloud::HostedChatLimits hosted_chat_limits;
};

}  // namespace mirevast::chat
