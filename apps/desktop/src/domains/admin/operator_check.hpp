#pragma once
// Whether the signed-in user may use the administration console. The hosted administration
// function alone decides who is an operator: a 200 answer to "overview" means yes, a 403 means
// no. Any other failure is an error, so the console can tell a refusal from a question that
// found no answer. The cloud connection is always on, so no switch is looked at.

#include <expected>

#include "domains/admin/admin_error.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::admin {

// Signed out: false, with no request. Errors carry no correlation reference: the check opens no
// flow and logs nothing.
std::expected<bool, AdminError> is_mirevast_admin(const runtime::AppState& state);

}  // namespace mirevast::admin
