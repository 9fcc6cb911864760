#pragma once
// The frame every administration command runs its one hosted action in: a correlation flow of
// its own, the signed-in user's current session, the call to the administration function, and
// on its failure an error line in the log and the user's text with the flow's reference, so
// that a report leads to the log lines. The parameters are never logged.

#include <string_view>

#include <expected>

#include "base/json.hpp"
#include "domains/admin/admin_error.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::admin {

// The function's answer unchanged. Signed out: the shared sign-in text, and nothing is sent.
std::expected<Json, AdminError> run_admin_action(const runtime::AppState& state,
                                                 std::string_view action, const Json& parameters);

}  // namespace mirevast::admin
