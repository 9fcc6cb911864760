#pragma once
// The conversation with the Meta Graph API (version v19.0) on behalf of the user's own Meta
// app: the sign-in dialog's address, the code exchange, and the walk from the user's Facebook
// pages to the first one linked to an Instagram business or creator account, whose profile
// becomes the account view. Every value in an address is percent-encoded as a whole.

#include <string>
#include <string_view>

#include "domains/social/social_error.hpp"
#include "domains/social/social_records.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::social {

// The most pages of "/me/accounts" that the walk reads; the list's paging links beyond them are
// not followed.
inline constexpr int kMostPageListPages = 10;

std::string meta_authorize_url(std::string_view web_base, std::string_view app_id,
                               std::string_view redirect_uri, std::string_view state);

// The user access token.
SocialResult<platform::SecretText> exchange_meta_code(std::string_view graph_base,
                                                      std::string_view app_id,
                                                      const platform::SecretText& app_secret,
                                                      std::string_view redirect_uri,
                                                      std::string_view code);

SocialResult<SocialAccountView> fetch_instagram_profile(std::string_view graph_base,
                                                        const platform::SecretText& token,
                                                        std::string_view instagram_id);

// The profile of the first listed page's Instagram account; a failing request ends the walk.
SocialResult<SocialAccountView> find_instagram_account(std::string_view graph_base,
                                                       const platform::SecretText& token);

}  // namespace mirevast::social
