#pragma once
// Reading a connected account's profile again with its stored token. Success rewrites the row
// with the fresh data (status connected, error tag cleared); a failed read leaves its tag in
// last_error and the status it implies, and answers the failure's text. The platform must name
// the connected account itself: another account id is refused and the row kept, since the
// token stays under the key of the id it was stored with.

#include "domains/social/social_error.hpp"
#include "domains/social/social_records.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::social {

inline constexpr std::string_view kOtherAccountAnswered =
    "Die Plattform hat ein anderes Konto gemeldet als das verbundene. Bitte verbinde das Konto "
    "neu.";

SocialResult<SocialAccountView> refresh_account(runtime::AppState& state, SocialPlatform platform);

}  // namespace mirevast::social
