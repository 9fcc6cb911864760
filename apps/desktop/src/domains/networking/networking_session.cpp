/*
 * Loads the stored cloud settings through the database connection, then looks up the session with
 * them, and hands both back together. An absent session is no failure in current_session: its two
 * callers decide whether it becomes the signed_out error or an empty answer.
 */
#include "domains/networking/networking_session.hpp"

#include "base/try.hpp"
#include "cloud/session_store.hpp"
#include "domains/networking/networking_access.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::networking {

std::expected<cloud::CloudSettings, NetworkingError> stored_settings(runtime::AppState& state) {
  MIREVAST_TRY(auto connection, connection_of(state));
  return from_result(cloud::load_cloud_settings(connection.get()));
}

std::expected<std::optional<cloud::CloudSession>, NetworkingError> current_session(
    runtime::AppState& state, const cloud::CloudSettings& settings) {
  auto session = cloud::current_cloud_session(*state.secrets, settings);
  if (!session) {
    // The session's own error travels on inside the AccountError, so its cause is not lost when
    // networking_error converts it.
    return std::unexpected(networking_error(account::AccountError{
        account::AccountError::Kind::session_failed, {}, {}, std::move(session).error()}));
  }
  return std::move(*session);
}

std::expected<SignedInNetworking, NetworkingError> signed_in_networking(runtime::AppState& state) {
  MIREVAST_TRY(cloud::CloudSettings settings, stored_settings(state));
  MIREVAST_TRY(auto session, current_session(state, settings));
  if (!session) {
    return std::unexpected(networking_error(NetworkingError::Kind::signed_out));
  }
  return SignedInNetworking{std::move(settings), std::move(*session)};
}

std::expected<std::optional<SignedInNetworking>, NetworkingError> signed_in_networking_if_enabled(
    runtime::AppState& state) {
  MIREVAST_TRY(cloud::CloudSettings settings, stored_settings(state));
  if (!settings.enabled) {
    // This is a success without a value, so a caller has to test the optional as well as the
    // expected.
    return std::nullopt;
  }
  MIREVAST_TRY(auto session, current_session(state, settings));
  if (!session) {
    return std::nullopt;
  }
  return SignedInNetworking{std::move(settings), std::move(*session)};
}

}  // namespace mirevast::networking
