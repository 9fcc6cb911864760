#pragma once
// One chat turn as its stages see it: the turn stores the user's message, then hands its input
// to each stage in the order the chat service holds (app/ fills it), until one answers. What a
// stage leaves for the later ones travels in a slot the writer defines beside its stage
// (turn_stage_result.hpp holds the session's and the trace's).

#include <string>

#include "assistant/chat/chat_error.hpp"
#include "assistant/chat/chat_event_sink.hpp"
#include "assistant/chat/chat_turn.hpp"
#include "assistant/chat/conversations/conversation_record.hpp"
#include "assistant/chat/turn_stage_result.hpp"
#include "runtime/model_provider.hpp"
#include "turn/turn_account.hpp"
#include "turn/turn_telemetry.hpp"

namespace mirevast::chat {

struct StagedTurn {
  runtime::AppState& state;
  const ChatEventSink& sink;
  const TurnInput& input;
  std::string input_mode;            // "text" unless given
  runtime::ProviderChoice provider;  // the settings' active pair
  turn::ResolvedAccount account;
  ConversationRecord conversation;
};

// A paused agent run is to be continued: its id is not blank.
bool resume_requested(const TurnInput& input);

// The turn's own stage: the session the scope was resolved from; with the cloud switched off the
// scope needed none, and a signed-in user is looked up for the hosted chat.
StageResult session_stage(const TurnView<turn::Reads<>, turn::Writes<SessionSlot>>& turn);

// The turn's trace ids and start, for the telemetry of every later stage.
StageResult turn_trace_stage(const TurnView<turn::Reads<>, turn::Writes<TraceSlot>>& turn);

}  // namespace mirevast::chat
