#include "domains/admin/operator_check.hpp"

#include "base/try.hpp"
#include "domains/admin/admin_cloud.hpp"
#include "domains/admin/admin_session.hpp"

namespace mirevast::admin {

std::expected<bool, AdminError> is_mirevast_admin(const runtime::AppState& state) {
  MIREVAST_TRY(const auto cloud, current_admin_session(state));
  if (!cloud) {
    return false;
  }
  auto answer = call_admin_function(cloud->settings, cloud->session.access_token.view(), "overview",
                                    Json::object());
  if (answer) {
    return true;
  }
  if (answer.error().kind == AdminError::Kind::forbidden) {
    return false;
  }
  return std::unexpected(answer.error());
}

}  // namespace mirevast::admin
