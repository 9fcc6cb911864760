#pragma once
// The account a chat turn reads as: current_read_account in the turn frame's terms, resolved
// afresh for every turn, so signing in or out takes effect with the next one.

#include <expected>

#include "turn/turn_account.hpp"

namespace mirevast::account {

std::expected<turn::ResolvedAccount, turn::StageError> resolve_turn_account(
    runtime::AppState& state);

}  // namespace mirevast::account
