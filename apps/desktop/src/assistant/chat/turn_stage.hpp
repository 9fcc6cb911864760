#pragma once
// One chat turn as its providers and stages see it: the turn stores the user's message, makes
// the provided values, then hands its input to each stage in the order the chat service holds
// (app/ fills both lists), until one answers. A provided value, or what a stage leaves for the
// later ones, travels in a slot its maker defines beside it (turn/turn_slots.hpp holds the
// session's and the trace's, which the chat provides).

#include <expected>
#include <optional>
#include <string>

#include "assistant/chat/chat_error.hpp"
#include "assistant/chat/chat_event_sink.hpp"
#include "assistant/chat/chat_turn.hpp"
#include "assistant/chat/conversations/conversation_record.hpp"
#include "assistant/chat/turn_stage_result.hpp"
#include "cloud/cloud_session.hpp"
#include "runtime/model_provider.hpp"
#include "turn/turn_account.hpp"
#include "turn/turn_telemetry.hpp"

namespace mirevast::chat {

struct StagedTurn {
  runtime::AppState& state;
  const ChatEventSink& sink;
  const SentMessage& input;
  std::string input_mode;            // "text" unless given
  runtime::ProviderChoice provider;  // the settings' active pair
  turn::ResolvedAccount account;
  ConversationRecord conversation;
};

// A paused agent run is to be continued: its id is not blank.
bool resume_requested(const SentMessage& input);

// The session the scope was resolved from; with the cloud switched off the scope needed none,
// and a signed-in user is looked up for the hosted chat.
std::expected<std::optional<cloud::CloudSession>, ChatError> turn_session(
    const TurnProviderView<turn::Reads<>>& turn);

// The turn's trace ids and start, for the telemetry of every stage.
turn::TurnTraceIds turn_trace(const TurnProviderView<turn::Reads<>>& turn);

}  // namespace mirevast::chat
