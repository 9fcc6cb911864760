/*
 * Compares the user id a share was read under with the one stored now; a share read without an
 * account never counts as changed.
 */
#include "turn/context_source.hpp"

#include "cloud/session_store.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::turn {

bool account_changed_mid_turn(runtime::AppState& state,
                              const std::optional<std::string>& read_for) {
  if (!read_for) {
    return false;
  }
  const std::optional<std::string> current =
      state.secrets ? cloud::stored_session_user_id(*state.secrets) : std::nullopt;
  return current != read_for;
}

}  // namespace mirevast::turn
