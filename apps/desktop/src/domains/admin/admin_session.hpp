#pragma once
// The signed-in user's session for the administration function, as every administration
// request starts: the backend settings as stored and the session, renewed when it is due.

#include <expected>
#include <optional>

#include "cloud/cloud_session.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/admin/admin_error.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::admin {

struct AdminSession {
  cloud::CloudSettings settings;
  cloud::CloudSession session;
};

// None when nobody is signed in.
std::expected<std::optional<AdminSession>, AdminError> current_admin_session(
    const runtime::AppState& state);

}  // namespace mirevast::admin
