/*
 * Translates account lookups into the terms of a chat turn. One function reads settings, session
 * and scope from the app state; the other works out the lookup again from the settings and session
 * that a turn already holds.
 */
#include "domains/account/account_turn.hpp"

#include <utility>

#include "domains/account/account_error_turn.hpp"
#include "logging/logging.hpp"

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

std::optional<AccountLookup> share_account(const turn::TurnAccount& account,
                                           std::string_view target, std::string_view skipped) {
  auto lookup = lookup_account_scope(account.settings, account.session);
  if (!lookup) {
    // The reason goes to the log only; the caller just sees an empty optional.
    logging::warn(target, skipped, {{"error", describe(lookup.error())}});
    return std::nullopt;
  }
  return std::move(*lookup);
}

}  // namespace mirevast::account
