#include "assistant/chat/provider_answer.hpp"

#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "assistant/chat/answer_provider.hpp"
#include "assistant/chat/chat_service.hpp"
#include "assistant/chat/context/context_markers.hpp"
#include "assistant/chat/context/turn_context.hpp"
#include "assistant/chat/conversations/conversation_store.hpp"
#include "assistant/chat/model_context.hpp"
#include "assistant/chat/provider_error_event.hpp"
#include "assistant/chat/stopped_generation.hpp"
#include "assistant/chat/streamed_reply.hpp"
#include "assistant/chat/trading_advice.hpp"
#include "assistant/chat/turn_connection.hpp"
#include "assistant/chat/turn_stage.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "logging/logging.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kTarget = "mirevast::chat";
constexpr std::string_view kUnknownProvider = "Unbekannter KI-Anbieter.";
constexpr std::string_view kNoApiKey = "Kein API-Schlüssel hinterlegt.";

enum class StreamEnd { finished, cut_off, stopped, failed };

// Shows every piece as it arrives, until the stream ends, fails or the user stops it. A failure
// before any words reaches the page as the error; after some, the words shown stay and the
// answer ends as one cut off (the failure goes to the log). The stream goes with this call, so a
// stop also abandons the request. A piece that arrives after the stop was asked for is neither
// shown nor kept.
StreamEnd relay_stream(ai::ChatStream stream, StreamedReply& reply, const ChatEventSink& sink) {
  while (!sink.stop_requested()) {
    std::optional<ai::ChatStreamResult> item = stream.next();
    if (sink.stop_requested()) {
      break;
    }
    if (!item) {
      reply.finish();
      return StreamEnd::finished;
    }
    if (!*item) {
      if (!base::trim_white_space(reply.text()).empty()) {
        logging::warn(kTarget, "provider stream failed after part of the answer",
                      {{"error", ai::describe_ai_error(item->error())}});
        reply.finish();
        return StreamEnd::cut_off;
      }
      send_chat_event(sink, provider_error_event(item->error()));
      return StreamEnd::failed;
    }
    if (const auto* piece = std::get_if<ai::ChatStreamItem::Text>(&(*item)->value)) {
      reply.receive(piece->text);
      continue;
    }
    reply.finish();
    // The body ended before the provider's end marker: half an answer, never a whole one.
    return std::holds_alternative<ai::ChatStreamItem::CutOff>((*item)->value) ? StreamEnd::cut_off
                                                                              : StreamEnd::finished;
  }
  return StreamEnd::stopped;
}

// The answer as the stream left it: none when nothing is left to settle (a failure the page was
// told, a stop kept as it was shown, a cut-off before any words).
std::expected<std::optional<std::string>, ChatError> relayed_answer(runtime::AppState& state,
                                                                    const ChatEventSink& sink,
                                                                    const ProviderAnswerBasis& turn,
                                                                    ai::ChatStream stream) {
  StreamedReply reply(sink);
  const StreamEnd ended = relay_stream(std::move(stream), reply, sink);
  switch (ended) {
    case StreamEnd::failed:
      return std::nullopt;
    case StreamEnd::stopped:
      MIREVAST_TRY(with_turn_connection(state, [&](sqlite3* db) {
        return finish_stopped_generation(db, sink, reply.shown(), turn.conversation.id,
                                         turn.input_mode);
      }));
      return std::nullopt;
    case StreamEnd::cut_off:
    case StreamEnd::finished:
      break;
  }
  std::string answer = reply.text();
  if (ended == StreamEnd::cut_off) {
    if (answer.empty()) {
      send_chat_event(sink, event::Error{"answer_interrupted", std::string(kInterruptedAnswer)});
      return std::nullopt;
    }
    answer += kInterruptedNote;
    send_chat_event(sink, event::Token{std::string(kInterruptedNote)});
  }
  return answer;
}

// The trading note and what the checks add follow what was shown; the stored text is the
// checked one, closed with "done" and the turn's completion line.
std::expected<void, ChatError> settle_provider_answer(runtime::AppState& state,
                                                      const ChatEventSink& sink,
                                                      const ProviderAnswerBasis& turn,
                                                      TurnContext& context, std::string answer) {
  const std::int64_t conversation_id = turn.conversation.id;
  const turn::AnswerChecks& checks = state.service<ChatService>().checks;
  flag_trading_advice(checks.trading, context.trading_rule_added, answer, sink, conversation_id,
                      *state.pool);
  const turn::CheckedAnswer checked = checks.answer(
      strip_context_tags(answer), {.question = turn.content,
                                   .memory = turn.memory,
                                   .fact_domains = context.domain_modules,
                                   .concerns_memory = false,
                                   .complexity = turn_complexity_name(context.budget.complexity)});
  for (const std::string& note : checked.tokens) {
    send_chat_event(sink, event::Token{note});
  }
  // Asked again after a broken answer, the question is answered in that answer's place.
  MIREVAST_TRY(const MessageRecord stored, with_turn_connection(state, [&](sqlite3* db) {
                 return store_answer_replacing(db, conversation_id, checked.text, turn.input_mode,
                                               is_cut_off_answer);
               }));
  send_chat_event(sink, event::Done{stored.id, conversation_id, std::move(context.modules)});
  emit_turn_complete(turn.trace, turn.cost_class, true);
  return {};
}

}  // namespace

std::expected<void, ChatError> answer_with_provider(runtime::AppState& state,
                                                    const ChatEventSink& sink,
                                                    const ProviderAnswerBasis& turn) {
  const AnswerProvider chosen =
      choose_answer_provider(state.providers, turn.conversation, turn.provider);
  if (chosen.provider == nullptr) {
    send_chat_event(sink, event::Error{"unknown", std::string(kUnknownProvider)});
    return {};
  }
  // Read in place: moving the optional key through in_chat_terms trips g++ 12's
  // maybe-uninitialized warning when this file is compiled in a batch.
  const auto read_key = state.service<ChatService>().provider.key(*state.secrets, *chosen.provider);
  if (!read_key) {
    return std::unexpected(chat_error(read_key.error()));
  }
  const auto& key = *read_key;
  if (!key) {
    send_chat_event(sink, event::Error{"no_api_key", std::string(kNoApiKey)});
    return {};
  }
  MIREVAST_TRY(TurnContext context, model_turn_context(state, turn, turn.account));
  auto started =
      chosen.provider->chat_stream(key->view(), {chosen.model, std::move(context.messages), {}})
          .get();
  if (!started) {
    send_chat_event(sink, provider_error_event(started.error()));
    return {};
  }
  MIREVAST_TRY(std::optional<std::string> answer,
               relayed_answer(state, sink, turn, std::move(*started)));
  if (!answer) {
    return {};
  }
  return settle_provider_answer(state, sink, turn, context, std::move(*answer));
}

StageResult provider_answer_stage(const AnswerView& turn) {
  const StagedTurn& staged = turn.turn();
  const cloud::CloudSettings& cloud_settings = staged.account.settings;
  const std::optional<cloud::CloudSession>& session = turn.get<SessionSlot>();
  MIREVAST_TRY(answer_with_provider(
      staged.state, staged.sink,
      ProviderAnswerBasis{answer_basis(turn), staged.provider,
                          TurnAccount{cloud_settings, session ? &*session : nullptr}}));
  return StageEnd::answered;
}

}  // namespace mirevast::chat
