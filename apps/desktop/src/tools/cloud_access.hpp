#pragma once
// The cloud access of one agent operation or run: the hosted backend's settings as stored and
// the signed-in customer's session, renewed first when it is about to expire.

#include <expected>

#include "assistant/agent/agent_error.hpp"
#include "cloud/cloud_session.hpp"
#include "cloud/hosted_settings.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::agent {

struct CloudAccess {
  cloud::CloudSettings settings;
  cloud::CloudSession session;
};

// Nobody signed in is sign_in_required; a settings store that cannot be read is the database
// failure; a session that cannot be read or renewed is passed on as it is.
std::expected<CloudAccess, AgentError> agent_cloud_session(runtime::AppState& state);

}  // namespace mirevast::agent
