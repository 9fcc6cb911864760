/*
 * Resolves the account scope through account::require_write_scope and turns a failure into an
 * AutomationError. The runner's variant also works with AutomationService: it remembers a resolved
 * cloud scope under the session's user id and reads it back when a later lookup fails because the
 * cloud was unreachable.
 */
#include "domains/automation/automation_scope.hpp"

#include "cloud/session_store.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/automation/automation_service.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::automation {

namespace {

// Kind and cause must both match; an unclear account with any other cause stays an error for the
// runner too.
bool lookup_was_offline(const account::AccountError& error) {
  const auto* cause = std::get_if<cloud::CloudError>(&error.cause);
  return error.kind == account::AccountError::Kind::account_unclear_for_write && cause != nullptr &&
         cause->kind == cloud::CloudError::Kind::unreachable;
}

std::optional<std::string> session_user(runtime::AppState& state) {
  return state.secrets ? cloud::stored_session_user_id(*state.secrets) : std::nullopt;
}

}  // namespace

std::expected<std::string, AutomationError> automation_scope(runtime::AppState& state) {
  auto scope = account::require_write_scope(state);
  if (!scope) {
    return std::unexpected(automation_error(std::move(scope).error()));
  }
  return std::move(*scope);
}

std::expected<std::string, AutomationError> runner_scope(runtime::AppState& state) {
  auto& service = state.service<AutomationService>();
  auto scope = account::require_write_scope(state);
  if (scope) {
    if (scope->starts_with("cloud:")) {
      if (auto user = session_user(state)) {
        service.remember_scope(std::move(*user), *scope);
      }
    }
    return std::move(*scope);
  }
  if (lookup_was_offline(scope.error())) {
    // The key is the user of the session stored now, so a scope remembered for a different user is
    // not handed out.
    if (auto user = session_user(state)) {
      if (auto remembered = service.remembered_scope(*user)) {
        return std::move(*remembered);
      }
    }
  }
  return std::unexpected(automation_error(std::move(scope).error()));
}

}  // namespace mirevast::automation
