#include "assistant/chat/memory_requests/memory_request_stage.hpp"

#include "assistant/chat/memory_requests/cloud_memory_requests.hpp"
#include "assistant/chat/memory_requests/local_memory_requests.hpp"
#include "assistant/chat/memory_requests/memory_requests.hpp"
#include "assistant/chat/memory_requests/profile_statements.hpp"
#include "assistant/chat/turn_connection.hpp"
#include "assistant/chat/turn_stage.hpp"
#include "base/try.hpp"
#include "db/pool.hpp"

namespace mirevast::chat {

namespace {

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

}  // namespace

StageResult memory_request_stage(StagedTurn& turn) {
  MIREVAST_TRY(turn.memory, memory_requests(turn.state, turn.read_account.settings,
                                            turn.session.has_value(), turn.input.content));
  if (turn.memory.answer) {
    MIREVAST_TRY(finish_direct_answer(turn, {.navigate = std::nullopt,
                                             .text = std::move(*turn.memory.answer),
                                             .reports_turn_complete = false}));
    return StageEnd::answered;
  }
  observe_profile_statements(turn.state, turn.read_account.lookup.scope, !turn.session,
                             turn.input.content);
  return StageEnd::go_on;
}

}  // namespace mirevast::chat
