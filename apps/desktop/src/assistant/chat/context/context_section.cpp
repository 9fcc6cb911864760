/*
 * Ties what a turn read to the account it was read for: one function resolves the scope from the
 * turn's sign-in, the other compares that account with the session stored now.
 */
#include "assistant/chat/context/context_section.hpp"

#include "cloud/session_store.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::chat {

std::expected<account::AccountLookup, account::AccountError> turn_scope(
    const TurnAccount& account) {
  return account::lookup_account_scope(account.settings, account.session);
}

bool account_changed_mid_turn(runtime::AppState& state,
                              const std::optional<std::string>& read_for) {
  if (!read_for) {
    return false;
  }
  // Without a secrets store nobody counts as signed in, so a set `read_for` is then reported as
  // changed.
  const std::optional<std::string> current =
      state.secrets ? cloud::stored_session_user_id(*state.secrets) : std::nullopt;
  return current != read_for;
}

}  // namespace mirevast::chat
