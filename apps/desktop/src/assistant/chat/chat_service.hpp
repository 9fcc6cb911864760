#pragma once
// The chat's own state for the whole run: the providers and stages of a turn in their order, the
// sources of a model turn's context in theirs and what it fetches from outside, the checks a
// model's answer passes, where the model of an answer comes from while no hosted chat serves it,
// and the limits its reads of the hosted AI chat keep. Made once by the composition root, which
// lists the stages (app/chat_turn_stages.cpp) and the sources (app/chat_context_sources.cpp), hands
// the fetch, the checks and the account's reader and binds the provider to the settings: the chat
// includes none of the domains behind them. Reached as state.service<chat::ChatService>(). Tests
// shorten the limits to see a stall within a second.

#include <vector>

#include "assistant/chat/turn_stage_result.hpp"
#include "cloud/ai_chat_stream.hpp"
#include "runtime/model_provider.hpp"
#include "turn/answer_check.hpp"
#include "turn/context_source.hpp"
#include "turn/turn_account.hpp"

namespace mirevast::chat {

struct ChatService {
  TurnStages stages;
  std::vector<turn::ContextSource> context_sources;
  turn::OutsideFetch outside_fetch = nullptr;
  turn::AnswerChecks checks;
  runtime::ProviderSource provider;
  turn::AccountReader account = nullptr;
  cloud::HostedChatLimits hosted_chat_limits = {};
};

}  // namespace mirevast::chat
