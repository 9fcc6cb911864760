#pragma once
// The chat's own state for the whole run: the stages of a turn in their order, the checks a
// model's answer passes, and the limits its reads of the hosted AI chat keep. Made once by the
// composition root, which lists the stages (app/chat_turn_stages.cpp) and hands the checks;
// reached as state.service<chat::ChatService>(). Tests shorten the limits to see a stall within
// a second.

#include <vector>

#include "assistant/chat/turn_stage_result.hpp"
#include "cloud/ai_chat_stream.hpp"
#include "turn/answer_check.hpp"

namespace mirevast::chat {

struct ChatService {
  ChatService(std::vector<TurnStage> turn_stages, turn::AnswerChecks answer_checks)
      : stages(std::move(turn_stages)), checks(std::move(answer_checks)) {}

  std::vector<TurnStage> stages;
  turn::AnswerChecks checks;
  cloud::HostedChatLimits hosted_chat_limits;
};

}  // namespace mirevast::chat
