#pragma once
// Connecting the signed-in account's Instagram business account or TikTok account: the
// browser sign-in through the user's own app, the code exchanged for a token, the account's
// profile read, the token and the row stored under the account scope the flow began with, and
// one audit entry. The scope is read three times (at the start, when the browser returns,
// before storing); a change in between stores nothing.

#include "domains/social/social_error.hpp"
#include "domains/social/social_records.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::social {

// The account's name as a connection stores it: Instagram's display name, else its user name;
// TikTok's display name alone.
std::optional<std::string> stored_account_name(SocialPlatform platform,
                                               const SocialAccountView& view);

// The platform's profile read for a token (and, for Instagram, the stored account id).
SocialResult<SocialAccountView> read_platform_profile(runtime::AppState& state,
                                                      SocialPlatform platform,
                                                      const platform::SecretText& token,
                                                      std::string_view instagram_id);

SocialResult<SocialAccountView> connect_account(runtime::AppState& state, SocialPlatform platform);

}  // namespace mirevast::social
