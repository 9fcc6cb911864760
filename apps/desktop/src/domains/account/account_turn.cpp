#include "domains/account/account_turn.hpp"

#include <utility>

#include "domains/account/account_error_turn.hpp"
#include "domains/account/account_scope.hpp"

namespace mirevast::account {

std::expected<turn::ResolvedAccount, turn::StageError> resolve_turn_account(
    runtime::AppState& state) {
  auto read = current_read_account(state);
  if (!read) {
    return std::unexpected(stage_error(read.error()));
  }
  return turn::ResolvedAccount{std::move(read->settings), std::move(read->session),
                               std::move(read->lookup.scope)};
}

}  // namespace mirevast::account
