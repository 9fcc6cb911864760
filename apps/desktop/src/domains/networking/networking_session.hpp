#pragma once
// How every cloud networking command begins: the hosted backend's settings as stored, then the
// signed-in session, renewed first when it is about to expire. The configuration check and the
// organisation come with each request (resolve_cloud_organization refuses blank settings and
// keeps the organisation for a while), so that a command that asks three times sends one
// lookup.

#include <expected>
#include <optional>
#include <string_view>

#include "cloud/cloud_session.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/networking/networking_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::networking {

struct SignedInNetworking {
  cloud::CloudSettings settings;
  cloud::CloudSession session;

  std::string_view token() const { return session.access_token.view(); }
};

std::expected<cloud::CloudSettings, NetworkingError> stored_settings(runtime::AppState& state);

// None when nobody is signed in; a session that cannot be read or renewed is its failure.
std::expected<std::optional<cloud::CloudSession>, NetworkingError> current_session(
    runtime::AppState& state, const cloud::CloudSettings& settings);

// Nobody signed in is `signed_out`. The settings' switch is not looked at.
std::expected<SignedInNetworking, NetworkingError> signed_in_networking(runtime::AppState& state);

// For the lists that answer nothing rather than fail: none while the cloud is switched off in
// the settings (the session is then not touched) or nobody is signed in.
std::expected<std::optional<SignedInNetworking>, NetworkingError> signed_in_networking_if_enabled(
    runtime::AppState& state);

}  // namespace mirevast::networking
