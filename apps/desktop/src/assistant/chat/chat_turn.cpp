#include "assistant/chat/chat_turn.hpp"

#include <string_view>
#include <utility>

#include "assistant/chat/answer_provider.hpp"
#include "assistant/chat/chat_event_sink.hpp"
#include "assistant/chat/cloud_turn.hpp"
#include "assistant/chat/conversations/conversation_store.hpp"
#include "assistant/chat/conversations/conversation_title.hpp"
#include "assistant/chat/generation_registry.hpp"
#include "assistant/chat/memory_requests/cloud_memory_requests.hpp"
#include "assistant/chat/memory_requests/local_memory_requests.hpp"
#include "assistant/chat/memory_requests/memory_requests.hpp"
#include "assistant/chat/memory_requests/profile_statements.hpp"
#include "assistant/chat/pc_actions.hpp"
#include "assistant/chat/provider_answer.hpp"
#include "assistant/chat/routed_answer.hpp"
#include "assistant/chat/turn_connection.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "cloud/function_post.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/session_store.hpp"
#include "db/immediate_transaction.hpp"
#include "domains/account/account_scope.hpp"
#include "logging/correlation.hpp"
#include "logging/logging.hpp"
#include "runtime/build_info.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kTarget = "mirevast::commands::chat_commands";

// The continued conversation of the account, or a new one with the active provider, titled
// from the message.
std::expected<ConversationRecord, ChatError> open_conversation(
    sqlite3* db, const TurnInput& input, const settings::ProviderSettings& settings,
    std::string_view module, std::string_view scope) {
  if (input.conversation_id) {
    return get_conversation(db, *input.conversation_id, scope);
  }
  MIREVAST_TRY(const ConversationRecord created,
               create_conversation(db, settings.active_provider,
                                   settings::active_provider_model(settings), module, scope));
  const bool voice = input.input_mode == "voice";
  MIREVAST_TRY(set_auto_title(db, derive_title(input.content, voice), created.id));
  return get_conversation(db, created.id, scope);
}

bool resume_requested(const TurnInput& input) {
  return input.resume_run_id && !base::trim_white_space(*input.resume_run_id).empty();
}

// A decision on a held step or a plain "continue" says nothing the conversation should keep.
bool silent_continuation(const TurnInput& input) {
  return resume_requested(input) && base::is_blank(input.content);
}

// The conversation and the user's message in one commit: a new conversation never stays
// behind without its first message, and the turn waits for the disk once before the model
// is asked.
std::expected<ConversationRecord, ChatError> store_user_message(
    sqlite3* db, const TurnInput& input, const settings::ProviderSettings& settings,
    std::string_view module, std::string_view scope, std::string_view input_mode) {
  std::expected<ConversationRecord, ChatError> conversation;
  const auto committed =
      db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
        conversation = open_conversation(db, input, settings, module, scope);
        if (conversation && !silent_continuation(input)) {
          auto stored = insert_message(db, conversation->id, "user", input.content, input_mode);
          if (!stored) {
            conversation = std::unexpected(stored.error());
          }
        }
        if (!conversation) {  // rolls back; the chat's own error is what the turn reports
          return std::unexpected(
              db::DbError{db::DbErrorKind::engine, SQLITE_ERROR, describe(conversation.error())});
        }
        return {};
      });
  if (conversation && !committed) {
    return std::unexpected(chat_error(committed.error()));
  }
  return conversation;
}

// An answer given without a model: stored, then shown as its events.
std::expected<void, ChatError> finish_direct_answer(const runtime::AppState& state,
                                                    const ChatEventSink& sink,
                                                    const DirectAnswer& answer,
                                                    std::int64_t conversation_id,
                                                    std::string_view input_mode) {
  MIREVAST_TRY(const MessageRecord stored, with_turn_connection(state, [&](sqlite3* db) {
                 return store_answer(db, conversation_id, answer.text, input_mode);
               }));
  for (const ChatStreamEvent& event : routed_answer_events(answer, stored.id, conversation_id)) {
    send_chat_event(sink, event);
  }
  return {};
}

// The memory requests of the message: on the signed-in account's memories in the cloud, or on
// those kept on this device while nobody is signed in.
std::expected<MemoryRequestOutcome, ChatError> memory_requests(
    runtime::AppState& state, const cloud::CloudSettings& cloud_settings, bool signed_in,
    std::string_view content) {
  if (signed_in) {
    MIREVAST_TRY(account::SignedInAccount account,
                 in_chat_terms(account::require_signed_in_account(state)));
    CloudMemoryRequests store(*state.pool, std::move(account));
    MIREVAST_TRY(MemoryRequestOutcome outcome, handle_memory_requests(store, content));
    return outcome;
  }
  MIREVAST_TRY(const account::AccountLookup memory_scope,
               in_chat_terms(account::lookup_account_scope(cloud_settings, nullptr)));
  return with_turn_connection(state, [&](sqlite3* db) {
    LocalMemoryRequests store(db, memory_scope.scope);
    return handle_memory_requests(store, content);
  });
}

// The session the scope was resolved from; with the cloud switched off the scope needed none,
// and a signed-in user is looked up for the hosted chat.
std::expected<std::optional<cloud::CloudSession>, ChatError> turn_session(
    runtime::AppState& state, account::ReadAccount& read) {
  if (read.settings.enabled) {
    return std::move(read.session);
  }
  return in_chat_terms(cloud::current_cloud_session(*state.secrets, read.settings));
}

// A list that could not be read stands for no program at all in the model's instructions.
TurnPrograms turn_programs(const std::optional<std::vector<app_control::AppAccessEntry>>& read) {
  if (!read) {
    return std::span<const app_control::AppAccessEntry>{};
  }
  return std::span<const app_control::AppAccessEntry>(*read);
}

}  // namespace

std::expected<void, ChatError> run_chat_turn(runtime::AppState& state,
                                             std::shared_ptr<runtime::Channel> channel,
                                             TurnInput input) {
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
  MIREVAST_TRY(const settings::ProviderSettings settings,
               with_turn_connection(state, settings::load_provider_settings));
  MIREVAST_TRY(account::ReadAccount read_account,
               in_chat_terms(account::current_read_account(state)));
  const std::string& scope = read_account.lookup.scope;
  MIREVAST_TRY(const ConversationRecord conversation, with_turn_connection(state, [&](sqlite3* db) {
                 return store_user_message(db, input, settings, module, scope, input_mode);
               }));

  if (resume_requested(input)) {
    const TurnTraceIds trace = start_turn_trace();
    return run_cloud_chat_turn(
        state, sink,
        {.conversation = conversation,
         .content = input.content,
         .input_mode = input_mode,
         .trace = trace,
         .cost_class = routing::cost_class_name(routing::RouteDecision{}.cost_class),
         .resumed = ResumedRun{std::string(base::trim_white_space(*input.resume_run_id)),
                               input.confirmations}});
  }
  // The signed-in user's token reads the usage status of the hosted budget for the router.
  MIREVAST_TRY(const std::optional<cloud::CloudSession> session, turn_session(state, read_account));
  const cloud::CloudSettings& cloud_settings = read_account.settings;
  MIREVAST_TRY(MemoryRequestOutcome memory,
               memory_requests(state, cloud_settings, session.has_value(), input.content));
  if (memory.answer) {
    return finish_direct_answer(state, sink,
                                {.navigate = std::nullopt,
                                 .text = std::move(*memory.answer),
                                 .reports_turn_complete = false},
                                conversation.id, input_mode);
  }
  observe_profile_statements(state, scope, !session, input.content);
  std::optional<std::string_view> access_token;
  if (session) {
    access_token = session->access_token.view();
  }
  const TurnTraceIds trace = start_turn_trace();
  const auto programs = read_program_list(state);
  if (auto done = answer_pc_actions(state, programs, input.content, input_mode)) {
    MIREVAST_TRY(finish_direct_answer(
        state, sink,
        {.navigate = std::nullopt, .text = std::move(*done), .reports_turn_complete = true},
        conversation.id, input_mode));
    emit_turn_complete(trace, routing::cost_class_name(routing::CostClass::Free), true);
    return {};
  }
  const RoutedOutcome routed =
      route_turn(trace, {.content = input.content,
                         .module = conversation.module,
                         .access_token = access_token,
                         .api_base = build_info::kApiBaseUrl,
                         .cloud = cloud_settings.enabled && session ? &cloud_settings : nullptr});
  const std::string_view cost_class = routing::cost_class_name(routed.decision.cost_class);
  if (routed.answer) {
    MIREVAST_TRY(finish_direct_answer(state, sink, *routed.answer, conversation.id, input_mode));
    if (routed.answer->reports_turn_complete) {
      emit_turn_complete(trace, cost_class, true);
    }
    return {};
  }
  // The hosted AI chat answers whoever is signed in where its functions address is set; a
  // signed-out user keeps chatting with the provider set up on this device.
  if (session && cloud::functions_configured(cloud_settings)) {
    return stream_cloud_chat(state, sink,
                             {.conversation = conversation,
                              .content = input.content,
                              .input_mode = input_mode,
                              .trace = trace,
                              .cost_class = cost_class,
                              .shop_data_unavailable = routed.shop_unavailable,
                              .research_off = routed.research_off,
                              .candidate_hint = std::move(memory.candidate_hint),
                              .memory = memory.memory,
                              .programs = turn_programs(programs)},
                             cloud_settings, *session);
  }
  return answer_with_provider(state, sink,
                              {.conversation = conversation,
                               .content = input.content,
                               .input_mode = input_mode,
                               .settings = settings,
                               .trace = trace,
                               .cost_class = cost_class,
                               .shop_data_unavailable = routed.shop_unavailable,
                               .research_off = routed.research_off,
                               .candidate_hint = std::move(memory.candidate_hint),
                               .memory = memory.memory,
                               .account = {cloud_settings, session ? &*session : nullptr},
                               .programs = turn_programs(programs)});
}

}  // namespace mirevast::chat
