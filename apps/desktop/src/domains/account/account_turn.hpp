#pragma once
// The account a chat turn reads as: current_read_account in the turn frame's terms, resolved
// afresh for every turn, so signing in or out takes effect with the next one.

#include <expected>
#include <optional>
#include <string_view>

#include "domains/account/account_scope.hpp"
#include "turn/context_source.hpp"
#include "turn/turn_account.hpp"

namespace mirevast::account {

std::expected<turn::ResolvedAccount, turn::StageError> resolve_turn_account(
    runtime::AppState& state);

// The scope and user a context source reads under, from the sign-in the turn started with; none
// when it cannot be resolved, logged under `target` as `skipped` with the account's reason.
std::optional<AccountLookup> share_account(const turn::TurnAccount& account,
                                           std::string_view target, std::string_view skipped);

}  // namespace mirevast::account
