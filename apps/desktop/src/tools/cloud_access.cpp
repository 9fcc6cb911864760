/*
 * Loads the stored cloud settings, obtains the session with them, and turns each way this can fail
 * into text for the model. The settings come first because the session lookup needs them, and the
 * first failure ends the chain.
 */
#include "tools/cloud_access.hpp"

#include "base/try.hpp"
#include "commands/command.hpp"
#include "db/pool.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::tools {

namespace {

CloudAccessError database_error(const db::DbError& error) {
  return {CloudAccessError::Kind::database, error.message};
}

std::expected<cloud::CloudSettings, CloudAccessError> stored_cloud_settings(
    runtime::AppState& state) {
  // The connection handle lives only within this function, so it is gone before the session is
  // read or renewed.
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::unexpected(database_error(connection.error()));
  }
  auto settings = cloud::load_cloud_settings(connection->get());
  if (!settings) {
    return std::unexpected(database_error(settings.error()));
  }
  return std::move(*settings);
}

}  // namespace

std::expected<CloudAccess, CloudAccessError> cloud_access(runtime::AppState& state) {
  MIREVAST_TRY(cloud::CloudSettings settings, stored_cloud_settings(state));
  auto session = cloud::current_cloud_session(*state.secrets, settings);
  if (!session) {
    return std::unexpected(
        CloudAccessError{CloudAccessError::Kind::session_failed, {}, std::move(session).error()});
  }
  // Two layers: the outer one reports a failure, the inner one is empty when nobody is signed in.
  if (!*session) {
    return std::unexpected(CloudAccessError{CloudAccessError::Kind::sign_in_required});
  }
  return CloudAccess{std::move(settings), std::move(**session)};
}

ToolError tool_error(const CloudAccessError& error) {
  using Kind = CloudAccessError::Kind;
  switch (error.kind) {
    case Kind::database:
      // Only the message was kept in `detail`, so a general engine error stands in for the
      // original code.
      return tool_error(db::DbError{db::DbErrorKind::engine, SQLITE_ERROR, error.detail});
    case Kind::session_failed: {
      // Dereferenced unchecked: whoever sets `session_failed` must fill `session` too.
      commands::CommandError failure = commands::to_failure(*error.session);
      return {std::move(failure.message), std::move(failure.code), "session failed"};
    }
    case Kind::sign_in_required:
      break;
  }
  return ToolError(std::string(cloud::kSignInRequired), std::nullopt, "nobody is signed in");
}

}  // namespace mirevast::tools
