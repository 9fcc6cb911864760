#pragma once
// A chat turn answered by the hosted AI chat of the signed-in account. The turn builds its
// context as the provider road does, then takes one of two roads: in the "chat" module, or
// when the user answers a paused agent run, the hosted chat drives an agent run with the
// system's tools (agent_road.hpp); in every other module it streams one answer without tools.
// Either answer is then settled with what the page was shown (cloud_answer.hpp). What the
// service refuses or fails at reaches the page as one "error" event with a kind the page can
// act on; the turn still succeeds. Only storage and account failures end it with an error.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/agent/calls/confirmation.hpp"
#include "assistant/chat/answer_view.hpp"
#include "assistant/chat/chat_error.hpp"
#include "assistant/chat/chat_event_sink.hpp"
#include "assistant/chat/context/turn_context.hpp"
#include "assistant/chat/conversations/conversation_record.hpp"
#include "assistant/chat/turn_stage_result.hpp"
#include "cloud/ai_chat_stream.hpp"
#include "runtime/app_state.hpp"
#include "turn/memory_slot.hpp"
#include "turn/turn_telemetry.hpp"

namespace mirevast::chat {

// A paused agent run the user answers.
struct ResumedRun {
  std::string run_id;  // trimmed
  const std::vector<agent::ConfirmationInput>& confirmations;
};

struct CloudAnswerBasis : AnswerBasis {
  std::optional<ResumedRun> resumed = std::nullopt;
};

// Nobody signed in: the "cloud_auth_required" event and nothing else.
std::expected<void, ChatError> run_cloud_chat_turn(runtime::AppState& state,
                                                   const ChatEventSink& sink,
                                                   const CloudAnswerBasis& turn);

// The settings and the session were read; the session is the signed-in user's.
std::expected<void, ChatError> stream_cloud_chat(runtime::AppState& state,
                                                 const ChatEventSink& sink,
                                                 const CloudAnswerBasis& turn,
                                                 const cloud::CloudSettings& settings,
                                                 const cloud::CloudSession& session);

// The stage of a paused agent run that the user answers: continued through the hosted chat.
StageResult resumed_run_stage(const TurnView<turn::Reads<TraceSlot>, turn::Writes<>>& turn);

// The stage of the hosted AI chat, which answers whoever is signed in where its functions
// address is set.
StageResult cloud_answer_stage(const AnswerView& turn);

}  // namespace mirevast::chat
