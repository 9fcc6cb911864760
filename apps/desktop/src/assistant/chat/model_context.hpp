#pragma once
// What a model answer of a chat turn starts from, on the provider road and the cloud road
// alike: the conversation's recent messages read for the turn, the turn context built on them,
// the memory proposal's hint after it, and the "context.built" line.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "assistant/chat/chat_error.hpp"
#include "assistant/chat/context/turn_context.hpp"
#include "assistant/chat/conversations/conversation_record.hpp"
#include "runtime/app_state.hpp"
#include "turn/turn_telemetry.hpp"

namespace mirevast::chat {

struct ModelTurnBasis {
  const ConversationRecord& conversation;
  std::string_view content;  // the user's message, already stored
  bool shop_data_unavailable = false;
  bool research_off = false;  // the research budget is used up
  const std::optional<std::string>& candidate_hint;
  const turn::TurnTraceIds& trace;
  const TurnCloud* cloud = nullptr;  // cloud mode with a signed-in account
  TurnAccount account = {};
  TurnPrograms programs = std::nullopt;
};

// Only reading the history can fail.
std::expected<TurnContext, ChatError> model_turn_context(runtime::AppState& state,
                                                         const ModelTurnBasis& basis);

}  // namespace mirevast::chat
