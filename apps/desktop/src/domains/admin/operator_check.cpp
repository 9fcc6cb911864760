#include "domains/admin/operator_check.hpp"

#include "base/try.hpp"
#include "cloud/session_store.hpp"
#include "commands/cloud_call.hpp"
#include "domains/admin/admin_cloud.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::admin {

commands::Arg<bool> is_mirevast_admin(const commands::Call& call) {
  MIREVAST_TRY(const auto settings, commands::stored_cloud_settings(call));
  MIREVAST_TRY(const auto session, cloud::current_cloud_session(*call.state->secrets, settings));
  if (!session) {
    return false;
  }
  auto answer =
      call_admin_function(settings, session->access_token.view(), "overview", Json::object());
  if (answer) {
    return true;
  }
  if (answer.error().kind == AdminError::Kind::forbidden) {
    return false;
  }
  return std::unexpected(answer.error());
}

}  // namespace mirevast::admin
