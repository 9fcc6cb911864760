/*
 * Loads the cloud settings from the database and pairs them with the current session.
 * signed_in_cloud treats a missing session as an error, while signed_in_cloud_if_enabled answers
 * nullopt for it. Fetching the session yields an outer failure and an inner optional, and the two
 * must be tested in that order.
 */
#include "commands/cloud_call.hpp"

#include "base/try.hpp"
#include "cloud/session_store.hpp"
#include "commands/to_failure.hpp"
#include "commands/with_connection.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::commands {

Arg<cloud::CloudSettings> stored_cloud_settings(const Call& call) {
  return with_connection(call, [](sqlite3* db) { return cloud::load_cloud_settings(db); });
}

// Precondition: call.state is set, since it is dereferenced here directly; current_session checks
// it itself through require_state.
Arg<cloud::CloudSession> signed_in_session(const Call& call, const cloud::CloudSettings& settings) {
  cloud::renew_refused_tokens_in(call.state->secrets);
  auto session = cloud::current_cloud_session(*call.state->secrets, settings);
  if (!session) {
    return std::unexpected(to_failure(session.error()));
  }
  if (!*session) {
    return std::unexpected(command_error(std::string(cloud::kSignInRequired)));
  }
  return std::move(**session);
}

Arg<std::optional<cloud::CloudSession>> current_session(const Call& call,
                                                        const cloud::CloudSettings& settings) {
  MIREVAST_TRY(runtime::AppState* const state, require_state(call));
  auto session = cloud::current_cloud_session(*state->secrets, settings);
  if (!session) {
    return std::unexpected(to_failure(session.error()));
  }
  return std::move(*session);
}

Arg<SignedInCloud> signed_in_cloud(const Call& call) {
  MIREVAST_TRY(auto settings, stored_cloud_settings(call));
  MIREVAST_TRY(auto session, signed_in_session(call, settings));
  return SignedInCloud{std::move(settings), std::move(session)};
}

Arg<std::optional<SignedInCloud>> signed_in_cloud_if_enabled(const Call& call) {
  MIREVAST_TRY(auto settings, stored_cloud_settings(call));
  // Tested before the credential store is asked, so with the cloud switched off an unreadable
  // session cannot turn into a failure. signed_in_cloud does not look at this flag.
  if (!settings.enabled) {
    return std::nullopt;
  }
  cloud::renew_refused_tokens_in(call.state->secrets);
  auto session = cloud::current_cloud_session(*call.state->secrets, settings);
  if (!session) {
    return std::unexpected(to_failure(session.error()));
  }
  if (!*session) {
    return std::nullopt;
  }
  return SignedInCloud{std::move(settings), std::move(**session)};
}

}  // namespace mirevast::commands
