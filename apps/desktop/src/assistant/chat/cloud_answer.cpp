#include "assistant/chat/cloud_answer.hpp"

#include "assistant/chat/agent_road.hpp"
#include "assistant/chat/chat_service.hpp"
#include "assistant/chat/context/context_markers.hpp"
#include "assistant/chat/conversations/conversation_store.hpp"
#include "assistant/chat/streamed_reply.hpp"
#include "assistant/chat/trading_advice.hpp"
#include "assistant/chat/turn_connection.hpp"
#include "base/try.hpp"
#include "logging/logging.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kTarget = "mirevast::chat";

// The trading note is sent as a token only where the answer already streamed; an answer shown
// whole at the end carries it along.
void note_trading_advice(runtime::AppState& state, const ChatEventSink& sink,
                         const TurnContext& context, std::int64_t conversation_id,
                         CloudAnswer& answer) {
  const ChatEventSink quiet{sink.generation_id, nullptr, sink.stop_flag};
  const std::string_view note = flag_trading_advice(
      state.service<ChatService>().checks.trading, context.trading_rule_added, answer.reply,
      answer.streamed ? sink : quiet, conversation_id, *state.pool);
  if (answer.streamed) {
    *answer.streamed += note;
  }
}

}  // namespace

std::optional<ChatStreamEvent> settling_event(const std::string& reply,
                                              const std::optional<std::string>& streamed) {
  if (!streamed) {
    return event::Token{reply};
  }
  if (reply == *streamed) {
    return std::nullopt;
  }
  if (reply.starts_with(*streamed)) {
    return event::Token{reply.substr(streamed->size())};
  }
  return event::Corrected{reply, std::string(kCorrectedNote)};
}

std::expected<void, ChatError> finish_cloud_answer(runtime::AppState& state,
                                                   const ChatEventSink& sink,
                                                   const CloudAnswerBasis& turn,
                                                   const TurnContext& context, CloudAnswer answer,
                                                   AnswerTiming timing) {
  using Clock = std::chrono::steady_clock;
  const std::int64_t conversation_id = turn.conversation.id;
  timing.latency.model = Clock::now() - timing.model_started;
  const auto verify_started = Clock::now();
  answer.reply = strip_context_tags(answer.reply);
  note_trading_advice(state, sink, context, conversation_id, answer);
  const std::string_view complexity = turn_complexity_name(context.budget.complexity);
  // The whole answer is settled below, so the notes are not streamed on their own.
  answer.reply = state.service<ChatService>()
                     .checks
                     .answer(answer.reply, {.question = turn.content,
                                            .memory = turn.memory,
                                            .fact_domains = context.domain_modules,
                                            .concerns_memory = false,
                                            .complexity = complexity})
                     .text;
  timing.latency.verify = Clock::now() - verify_started;
  log_turn_latency(timing.latency, complexity);

  if (auto settling = settling_event(answer.reply, answer.streamed)) {
    if (std::holds_alternative<event::Corrected>(*settling)) {
      logging::info(kTarget, "a streamed reply was corrected after the fact",
                    {{"generation", sink.generation_id}});
    }
    send_chat_event(sink, *settling);
  }
  // A run that goes on after its decisions answers in the place of the note it left while it
  // waited: that note is no longer true. A question asked again after a broken answer is
  // answered in that answer's place.
  MIREVAST_TRY(const MessageRecord stored, with_turn_connection(state, [&](sqlite3* db) {
                 return store_answer_replacing(db, conversation_id, answer.reply, turn.input_mode,
                                               turn.resumed ? is_waiting_note : is_cut_off_answer);
               }));
  send_chat_event(sink, event::Done{stored.id, conversation_id, context.modules});
  emit_turn_complete(turn.trace, turn.cost_class, true);
  return {};
}

}  // namespace mirevast::chat
