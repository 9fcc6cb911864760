#pragma once
// The cloud access of one agent operation or run: the hosted backend's settings as stored and
// the signed-in customer's session, renewed first when it is about to expire.

#include <expected>
#include <optional>
#include <string>

#include "cloud/cloud_session.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/session_store.hpp"
#include "tools/tool_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::tools {

struct CloudAccess {
  cloud::CloudSettings settings;
  cloud::CloudSession session;
};

struct CloudAccessError {
  enum class Kind {
    database,          // detail: the engine's text
    session_failed,    // session: why the stored session could not be read or renewed
    sign_in_required,  // nobody is signed in
  };
  Kind kind;
  std::string detail = {};
  std::optional<cloud::SessionError> session = std::nullopt;
};

// A settings store that cannot be read is the database failure; a session that cannot be read
// or renewed is passed on as it is.
std::expected<CloudAccess, CloudAccessError> cloud_access(runtime::AppState& state);

// The text the model reads: the database's, the session service's, or the sign-in request.
ToolError tool_error(const CloudAccessError& error);

}  // namespace mirevast::tools
