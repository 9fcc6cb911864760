#pragma once
// The account a chat turn reads and writes as, resolved once as the turn starts: the cloud
// settings, the session while the cloud is switched on and someone is signed in, and the scope
// of the turn's records. The account domain resolves it; the part running the turn is handed
// the reader, so that it includes no domain.

#include <expected>
#include <optional>
#include <string>

#include "cloud/cloud_session.hpp"
#include "cloud/hosted_settings.hpp"
#include "turn/stage_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::turn {

struct ResolvedAccount {
  cloud::CloudSettings settings;
  std::optional<cloud::CloudSession> session;
  std::string scope;
};

// A failure is the account's, worded by it (StageError::Code::account).
using AccountReader = std::expected<ResolvedAccount, StageError> (*)(runtime::AppState& state);

}  // namespace mirevast::turn
