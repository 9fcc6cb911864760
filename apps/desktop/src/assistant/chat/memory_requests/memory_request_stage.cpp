/*
 * Hands the message's requests to the cloud store or the device store, depending on whether the
 * session slot holds a value, and runs both through the same handle_memory_requests. Either road
 * returns HandledRequests, whose answer_id tells the stage if the answer is already a message in
 * the database. An outcome with an answer is sent and ends the turn; one without is passed on in
 * MemorySlot.
 */
#include "assistant/chat/memory_requests/memory_request_stage.hpp"

#include "assistant/chat/conversations/conversation_store.hpp"
#include "assistant/chat/direct_answer.hpp"
#include "assistant/chat/memory_requests/cloud_memory_requests.hpp"
#include "assistant/chat/memory_requests/local_memory_requests.hpp"
#include "assistant/chat/memory_requests/memory_requests.hpp"
#include "assistant/chat/turn_connection.hpp"
#include "assistant/chat/turn_stage.hpp"
#include "base/try.hpp"
#include "db/pool.hpp"

namespace mirevast::chat {

namespace {

// The requests and the answer they give, kept for the stage.
struct HandledRequests {
  MemoryRequestOutcome outcome;
  std::optional<std::int64_t> answer_id;  // stored with the memory's writes
};

// The hosted memory answers over the network; the answer is stored on its own afterwards.
std::expected<HandledRequests, ChatError> cloud_memory_requests(runtime::AppState& state,
                                                                std::string_view content) {
  // An error here ends the stage; the turn does not fall back to the memories on this device.
  MIREVAST_TRY(account::SignedInAccount account,
               in_chat_terms(account::require_signed_in_account(state)));
  CloudMemoryRequests store(*state.pool, std::move(account));
  MIREVAST_TRY(MemoryRequestOutcome outcome, handle_memory_requests(store, content));
  // Without an id the stage stores the answer through finish_direct_answer.
  return HandledRequests{std::move(outcome), std::nullopt};
}

// The device's memory writes, their audit and the answer they give in one commit.
std::expected<HandledRequests, ChatError> local_memory_requests(const StagedTurn& turn,
                                                                std::string_view scope) {
  // The memory store and store_answer must both work on this `db`: a transaction belongs to one
  // connection, and writes on another would fall outside it.
  return with_turn_connection(turn.state, [&](sqlite3* db) {
    return in_turn_transaction(db, [&]() -> std::expected<HandledRequests, ChatError> {
      LocalMemoryRequests store(db, scope);
      MIREVAST_TRY(MemoryRequestOutcome outcome, handle_memory_requests(store, turn.input.content));
      HandledRequests handled{std::move(outcome), std::nullopt};
      // Requests may be handled without giving an answer. Then no message is stored, and the
      // outcome goes back to the stage for the rest of the turn.
      if (handled.outcome.answer) {
        MIREVAST_TRY(
            const MessageRecord stored,
            store_answer(db, turn.conversation.id, *handled.outcome.answer, turn.input_mode));
        handled.answer_id = stored.id;
      }
      return handled;
    });
  });
}

std::expected<HandledRequests, ChatError> memory_requests(const StagedTurn& turn, bool signed_in) {
  if (signed_in) {
    return cloud_memory_requests(turn.state, turn.input.content);
  }
  // Only the device's store takes a scope; on the cloud road the account itself is handed over.
  MIREVAST_TRY(const account::AccountLookup memory_scope,
               in_chat_terms(account::lookup_account_scope(turn.read_account.settings, nullptr)));
  return local_memory_requests(turn, memory_scope.scope);
}

}  // namespace

StageResult memory_request_stage(
    const TurnView<turn::Reads<SessionSlot>, turn::Writes<MemorySlot>>& turn) {
  const StagedTurn& staged = turn.turn();
  const bool signed_in = turn.get<SessionSlot>().has_value();
  MIREVAST_TRY(HandledRequests handled, memory_requests(staged, signed_in));
  if (handled.outcome.answer) {
    // A memory request's answer ends the turn without reporting it complete.
    const turn::Answer answer{.text = std::move(*handled.outcome.answer)};
    // An id means the answer was committed together with the memory's writes, so only its events
    // are left to send. On the cloud road it is stored first, and a failure to store it ends the
    // stage with nothing sent.
    if (handled.answer_id) {
      send_direct_answer(staged, answer, *handled.answer_id);
    } else {
      MIREVAST_TRY(finish_direct_answer(staged, answer));
    }
    return StageEnd::answered;
  }
  // The slot is filled on this path alone: after an answer the turn ends, and the outcome's text
  // has been moved out.
  turn.put<MemorySlot>(std::move(handled.outcome));
  return StageEnd::go_on;
}

}  // namespace mirevast::chat
