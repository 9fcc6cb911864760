#include "tools/cloud_access.hpp"

#include "base/try.hpp"
#include "cloud/session_store.hpp"
#include "db/pool.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::agent {

namespace {

std::expected<cloud::CloudSettings, AgentError> stored_cloud_settings(runtime::AppState& state) {
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::unexpected(agent_error(connection.error()));
  }
  auto settings = cloud::load_cloud_settings(connection->get());
  if (!settings) {
    return std::unexpected(agent_error(settings.error()));
  }
  return std::move(*settings);
}

}  // namespace

std::expected<CloudAccess, AgentError> agent_cloud_session(runtime::AppState& state) {
  MIREVAST_TRY(cloud::CloudSettings settings, stored_cloud_settings(state));
  auto session = cloud::current_cloud_session(*state.secrets, settings);
  if (!session) {
    return std::unexpected(agent_error(std::move(session).error()));
  }
  if (!*session) {
    return std::unexpected(AgentError{AgentError::Kind::sign_in_required});
  }
  return CloudAccess{std::move(settings), std::move(**session)};
}

}  // namespace mirevast::agent
