#pragma once
// The user's own app at each platform: its id (a setting of the device, not of an account) and
// its secret (a credential-store entry). The secret never leaves the back end; the settings
// view only says whether one is stored.

#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "domains/social/social_error.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::social {

struct AppSettings {
  std::string id;  // as stored, the empty text when none is
  bool has_secret = false;
};

// A credential store that cannot be read counts as no secret.
SocialResult<AppSettings> load_app_settings(runtime::AppState& state, SocialPlatform platform);

// {"appId", "hasClientSecret"} for Instagram, {"clientKey", "hasClientSecret"} for TikTok.
Json app_settings_json(SocialPlatform platform, const AppSettings& settings);

// The id trimmed; a secret absent or blank keeps the stored one, any other is stored as given.
SocialResult<void> save_app_credentials(runtime::AppState& state, SocialPlatform platform,
                                        std::string_view id,
                                        std::optional<platform::SecretText> secret);

// The id and the secret a sign-in needs; the missing-id text for an empty id, the missing-
// secret text when the store has none (an empty stored secret counts as present).
struct AppCredentials {
  std::string id;
  platform::SecretText secret;
};
SocialResult<AppCredentials> require_app_credentials(runtime::AppState& state,
                                                     SocialPlatform platform);

}  // namespace mirevast::social
