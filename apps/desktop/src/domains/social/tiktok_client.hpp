#pragma once
// The conversation with TikTok's open API (version v2) on behalf of the user's own developer
// app: the authorize page's address, the code exchange by form POST, and the signed-in user's
// basic profile as the account view.

#include <string>
#include <string_view>

#include "domains/social/social_error.hpp"
#include "domains/social/social_records.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::social {

std::string tiktok_authorize_url(std::string_view web_base, std::string_view client_key,
                                 std::string_view redirect_uri, std::string_view state);

// "client_key=…&client_secret=…&code=…&grant_type=authorization_code&redirect_uri=…"
std::string tiktok_token_form(std::string_view client_key, std::string_view client_secret,
                              std::string_view code, std::string_view redirect_uri);

// The access token of the answer; its open_id is not used.
SocialResult<platform::SecretText> exchange_tiktok_code(std::string_view api_base,
                                                        std::string_view client_key,
                                                        const platform::SecretText& client_secret,
                                                        std::string_view redirect_uri,
                                                        std::string_view code);

SocialResult<SocialAccountView> fetch_tiktok_profile(std::string_view api_base,
                                                     const platform::SecretText& token);

// The profile answer's envelope judged: an error code other than empty or "ok", or no user,
// is the API error with status 200.
SocialResult<SocialAccountView> read_tiktok_profile(const Json& envelope);

}  // namespace mirevast::social
