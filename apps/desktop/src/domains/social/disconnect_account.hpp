#pragma once
// Removing the signed-in account's connection of a platform locally: the token, then the row,
// and one audit entry when there was a connection. Nothing is sent to the platform, the app
// credentials stay, and the cloud copy is the cloud commands' to remove.

#include "domains/social/social_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::social {

SocialResult<void> disconnect_account(runtime::AppState& state, SocialPlatform platform);

}  // namespace mirevast::social
