#pragma once
// The end of every cloud turn that brought an answer: the trading note, the ambiguity note and
// the reply checks, then the answer settled with what the page already shows — nothing more,
// the rest of it, or, when the checks changed what was shown, the whole answer again as a
// correction — stored, and closed with "done" and the turn's latency line.

#include <chrono>
#include <expected>
#include <optional>
#include <string>

#include "assistant/chat/chat_error.hpp"
#include "assistant/chat/chat_event_sink.hpp"
#include "assistant/chat/cloud_turn.hpp"
#include "assistant/chat/context/turn_context.hpp"
#include "assistant/chat/turn_latency.hpp"

namespace mirevast::chat {

inline constexpr std::string_view kCorrectedNote =
    "Ich habe eine Angabe in dieser Antwort nachträglich korrigiert.";

struct CloudAnswer {
  std::string reply;
  // What the page was sent of it as tokens; none when nothing was.
  std::optional<std::string> streamed;
};

struct AnswerTiming {
  TurnLatency latency;  // with the context's duration filled in
  std::chrono::steady_clock::time_point model_started;
};

std::expected<void, ChatError> finish_cloud_answer(runtime::AppState& state,
                                                   const ChatEventSink& sink,
                                                   const CloudAnswerBasis& turn,
                                                   const TurnContext& context, CloudAnswer answer,
                                                   AnswerTiming timing);

// What still has to be sent so that the page shows `reply`: nothing, a trailing token, or a
// correction of the whole.
std::optional<ChatStreamEvent> settling_event(const std::string& reply,
                                              const std::optional<std::string>& streamed);

}  // namespace mirevast::chat
