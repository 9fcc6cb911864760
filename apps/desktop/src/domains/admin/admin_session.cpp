#include "domains/admin/admin_session.hpp"

#include <utility>

#include "base/try.hpp"
#include "cloud/session_store.hpp"
#include "db/pool.hpp"

namespace mirevast::admin {

namespace {

AdminError database_error(std::string detail) {
  return {AdminError::Kind::database, std::move(detail), {}};
}

std::expected<cloud::CloudSettings, AdminError> stored_settings(const runtime::AppState& state) {
  if (!state.pool) {
    return std::unexpected(database_error("no database pool in the application state"));
  }
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::unexpected(database_error(connection.error().message));
  }
  auto settings = cloud::load_cloud_settings(connection->get());
  if (!settings) {
    return std::unexpected(database_error(settings.error().message));
  }
  return std::move(*settings);
}

}  // namespace

std::expected<std::optional<AdminSession>, AdminError> current_admin_session(
    const runtime::AppState& state) {
  MIREVAST_TRY(cloud::CloudSettings settings, stored_settings(state));
  auto session = cloud::current_cloud_session(*state.secrets, settings);
  if (!session) {
    return std::unexpected(AdminError{AdminError::Kind::session, {}, {}, session.error()});
  }
  if (!*session) {
    return std::optional<AdminSession>{};
  }
  return AdminSession{std::move(settings), std::move(**session)};
}

}  // namespace mirevast::admin
