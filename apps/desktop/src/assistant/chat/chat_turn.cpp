#include "assistant/chat/chat_turn.hpp"

#include <string_view>
#include <utility>
#include <vector>

#include "assistant/chat/chat_event_sink.hpp"
#include "assistant/chat/chat_service.hpp"
#include "assistant/chat/conversations/conversation_store.hpp"
#include "assistant/chat/conversations/conversation_title.hpp"
#include "assistant/chat/generation_registry.hpp"
#include "assistant/chat/streamed_reply.hpp"
#include "assistant/chat/turn_connection.hpp"
#include "assistant/chat/turn_stage.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "cloud/session_store.hpp"
#include "logging/correlation.hpp"
#include "logging/logging.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kTarget = "mirevast::chat";

// Whether a message for a conversation the scope does not have goes into a new one: the
// conversation is another account's, left open on a page that had not yet heard of the change.
// A resumed run stays with its own conversation, and a deleted one stays gone.
std::expected<bool, ChatError> starts_afresh(sqlite3* db, const SentMessage& input,
                                             std::string_view scope) {
  if (resume_requested(input)) {
    return false;
  }
  MIREVAST_TRY(const bool elsewhere,
               is_other_scope_conversation(db, *input.conversation_id, scope));
  if (elsewhere) {
    logging::info(kTarget, "conversation of another account; answering in a new one",
                  {{"conversation", std::to_string(*input.conversation_id)}});
  }
  return elsewhere;
}

// The continued conversation of the account, or a new one with the active provider, titled
// from the message.
std::expected<ConversationRecord, ChatError> open_conversation(
    sqlite3* db, const SentMessage& input, const runtime::ProviderChoice& provider,
    std::string_view module, std::string_view scope) {
  if (input.conversation_id) {
    auto continued = get_conversation(db, *input.conversation_id, scope);
    if (continued || continued.error().kind != ChatError::Kind::conversation_missing) {
      return continued;
    }
    MIREVAST_TRY(const bool afresh, starts_afresh(db, input, scope));
    if (!afresh) {
      return continued;
    }
  }
  MIREVAST_TRY(const ConversationRecord created,
               create_conversation(db, provider.provider_id, provider.model, module, scope));
  const bool voice = input.input_mode == "voice";
  MIREVAST_TRY(set_auto_title(db, derive_title(input.content, voice), created.id));
  return get_conversation(db, created.id, scope);
}

// A decision on a held step or a plain "continue" says nothing the conversation should keep.
bool silent_continuation(const SentMessage& input) {
  return resume_requested(input) && base::is_blank(input.content);
}

// The conversation's last question sent again while it still waits for its answer (none came,
// or only one that broke off): it is asked once more, not a second time, and the new answer
// takes the place of the broken one.
std::expected<bool, ChatError> asked_again(sqlite3* db, const SentMessage& input,
                                           std::int64_t conversation_id) {
  if (resume_requested(input)) {
    return false;
  }
  MIREVAST_TRY(std::vector<MessageRecord> last, list_last_messages(db, conversation_id, 2));
  if (!last.empty() && last.back().role == "assistant" && is_cut_off_answer(last.back().content)) {
    last.pop_back();
  }
  return !last.empty() && last.back().role == "user" && last.back().content == input.content;
}

// The conversation and the user's message in one commit: a new conversation never stays
// behind without its first message, and the turn waits for the disk once before the model
// is asked. The message must be stored before then: a failed or killed answer keeps it.
std::expected<ConversationRecord, ChatError> store_user_message(
    sqlite3* db, const SentMessage& input, const runtime::ProviderChoice& provider,
    std::string_view module, std::string_view scope, std::string_view input_mode) {
  return in_turn_transaction(db, [&]() -> std::expected<ConversationRecord, ChatError> {
    MIREVAST_TRY(ConversationRecord conversation,
                 open_conversation(db, input, provider, module, scope));
    MIREVAST_TRY(const bool again, asked_again(db, input, conversation.id));
    if (!silent_continuation(input) && !again) {
      MIREVAST_TRY(insert_message(db, conversation.id, "user", input.content, input_mode));
    }
    return conversation;
  });
}

// The provided values made, then each stage in the chat service's order, until one answers.
std::expected<void, ChatError> run_stages(StagedTurn& turn) {
  MIREVAST_TRY(turn::run_stage_list(turn.state.service<ChatService>().stages, turn));
  return {};
}

}  // namespace

bool resume_requested(const SentMessage& input) {
  return input.resume_run_id && !base::trim_white_space(*input.resume_run_id).empty();
}

std::expected<std::optional<cloud::CloudSession>, ChatError> turn_session(
    const TurnProviderView<turn::Reads<>>& turn) {
  turn::ResolvedAccount& read = turn.turn().account;
  if (read.settings.enabled) {
    return std::move(read.session);
  }
  return in_chat_terms(cloud::current_cloud_session(*turn.turn().state.secrets, read.settings));
}

turn::TurnTraceIds turn_trace(const TurnProviderView<turn::Reads<>>&) {
  return turn::start_turn_trace();
}

std::expected<void, ChatError> run_chat_turn(runtime::AppState& state,
                                             std::shared_ptr<runtime::Channel> channel,
                                             SentMessage input) {
  // Registered before anything is sent, released on every way out.
  const GenerationRegistration registration =
      register_generation(resolve_generation_id(input.generation_id));
  const ChatEventSink sink{registration.generation_id(), std::move(channel),
                           registration.stop_flag()};
  const auto flow = logging::start_correlation_flow(logging::CorrelationFlow::chat_turn);
  const logging::SpanScope in_flow(flow.span);
  logging::info(
      kTarget, "chat turn started",
      {{"correlation_id", flow.id.to_string()}, {"chars", std::to_string(input.content.size())}});

  const std::string input_mode = input.input_mode.value_or("text");
  const std::string module = input.module.value_or("chat");
  MIREVAST_TRY(runtime::ProviderChoice provider,
               with_turn_connection(state, state.service<ChatService>().provider.choice));
  MIREVAST_TRY(turn::ResolvedAccount account,
               in_chat_terms(state.service<ChatService>().account(state)));
  const std::string& scope = account.scope;
  MIREVAST_TRY(ConversationRecord conversation, with_turn_connection(state, [&](sqlite3* db) {
                 return store_user_message(db, input, provider, module, scope, input_mode);
               }));
  StagedTurn turn{.state = state,
                  .sink = sink,
                  .input = input,
                  .input_mode = input_mode,
                  .provider = std::move(provider),
                  .account = std::move(account),
                  .conversation = std::move(conversation)};
  return run_stages(turn);
}

}  // namespace mirevast::chat
