#include "domains/memory/requests/memory_request_stage.hpp"

#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/account/account_error_turn.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/memory/requests/cloud_memory_requests.hpp"
#include "domains/memory/requests/local_memory_requests.hpp"
#include "domains/memory/requests/memory_requests.hpp"

namespace mirevast::memory {

namespace {

// The account's failure, worded as the account words it.
constexpr auto in_stage_terms = base::result_in<turn::StageError>(
    [](const account::AccountError& error) { return account::stage_error(error); });

// The hosted memory answers over the network; the answer is stored on its own afterwards.
std::expected<MemoryRequestOutcome, turn::StageError> cloud_memory_requests(
    runtime::AppState& state, std::string_view content) {
  MIREVAST_TRY(account::SignedInAccount account,
               in_stage_terms(account::require_signed_in_account(state)));
  CloudMemoryRequests store(*state.pool, std::move(account));
  return handle_memory_requests(store, content);
}

// The device's memory writes, their audit and the answer they give in one commit.
std::expected<MemoryRequestOutcome, turn::StageError> local_memory_requests(
    const turn::AnsweringMessage& message) {
  MIREVAST_TRY(const account::AccountLookup memory_scope,
               in_stage_terms(account::lookup_account_scope(message.cloud, nullptr)));
  MemoryRequestOutcome outcome;
  MIREVAST_TRY(message.answers.store_with(
      [&](sqlite3* db) -> std::expected<std::optional<std::string>, turn::StageError> {
        LocalMemoryRequests store(db, memory_scope.scope);
        MIREVAST_TRY(outcome, handle_memory_requests(store, message.content));
        return outcome.answer;
      }));
  return outcome;
}

}  // namespace

std::expected<turn::StageEnd, turn::StageError> memory_request_stage(
    const turn::StageView<turn::AnsweringMessage, turn::Reads<turn::SessionSlot>,
                          turn::Writes<turn::MemorySlot>>& turn) {
  const turn::AnsweringMessage& message = turn.turn();
  const bool signed_in = turn.get<turn::SessionSlot>().has_value();
  MIREVAST_TRY(MemoryRequestOutcome handled,
               signed_in ? cloud_memory_requests(message.state, message.content)
                         : local_memory_requests(message));
  if (handled.answer) {
    // A memory request's answer ends the turn without reporting it complete.
    return turn.answer({.text = std::move(*handled.answer)});
  }
  turn.put<turn::MemorySlot>({handled.memory, std::move(handled.candidate_hint)});
  return turn::StageEnd::go_on;
}

}  // namespace mirevast::memory
