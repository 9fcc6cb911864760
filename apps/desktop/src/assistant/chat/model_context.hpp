#pragma once
// What a model answer of a chat turn starts from, on the provider road and the cloud road
// alike: the conversation's recent messages read for the turn, the turn context built on them,
// the memory proposal's hint after it, and the "context.built" line.

#include <expected>

#include "assistant/chat/answer_view.hpp"
#include "assistant/chat/chat_error.hpp"
#include "assistant/chat/context/turn_context.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::chat {

// Read for the sign-in the turn started with; the knowledge graph only with the cloud's context
// (cloud mode with a signed-in account). Only reading the history can fail.
std::expected<TurnContext, ChatError> model_turn_context(runtime::AppState& state,
                                                         const AnswerBasis& basis,
                                                         TurnAccount account,
                                                         const TurnCloud* cloud = nullptr);

}  // namespace mirevast::chat
