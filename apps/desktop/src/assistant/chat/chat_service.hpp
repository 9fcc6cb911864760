#pragma once
// The chat's own state for the whole run: the stages of a turn in their order, where the model
// of an answer comes from while no hosted chat serves it, and the limits its reads of the hosted
// AI chat keep. Made once by the composition root, which lists the stages
// (app/chat_turn_stages.cpp) and binds the provider to the settings; reached as
// state.service<chat::ChatService>(). Tests shorten the limits to see a stall within a second.

#include <vector>

#include "assistant/chat/turn_stage_result.hpp"
#include "cloud/ai_chat_stream.hpp"
#include "runtime/model_provider.hpp"

namespace mirevast::chat {

struct ChatService {
  ChatService(std::vector<TurnStage> turn_stages, runtime::ProviderSource source)
      : stages(std::move(turn_stages)), provider(std::move(source)) {}

  std::vector<TurnStage> stages;
  runtime::ProviderSource provider;
  cloud::HostedChatLimits hosted_chat_limits;
};

}  // namespace mirevast::chat
