#pragma once
// The sign-in at a platform in the user's default browser, returning to a one-shot listener
// on 127.0.0.1: bind a port, make a fresh state value, open the platform's authorize address,
// wait on the command's own thread for the redirect (300 seconds; the development and test
// programs read MIREVAST_TEST_OAUTH_TIMEOUT_S), then check it: an error first, then the state,
// then the code. The port closes when the wait ends, whichever way.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "domains/social/social_error.hpp"
#include "net/loopback_redirect.hpp"
#include "runtime/runtime_mode.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::social {

inline constexpr std::string_view kOAuthTimeoutVariable = "MIREVAST_TEST_OAUTH_TIMEOUT_S";
inline constexpr std::chrono::seconds kOAuthCallbackTimeout{300};
inline constexpr std::size_t kStateLength = 32;

std::chrono::seconds oauth_callback_timeout(runtime::RuntimeMode mode);

// "http://127.0.0.1:<port>/callback"
std::string loopback_redirect_uri(std::uint16_t port);

// The authorization code, or the platform's refusal, the state text or its missing-code text.
SocialResult<std::string> verify_oauth_callback(const net::OAuthCallback& callback,
                                                std::string_view expected_state,
                                                SocialPlatform platform);

struct SignInReturn {
  std::string code;
  std::string redirect_uri;  // for the code exchange, which must name the same address
};

using AuthorizeAddress =
    std::function<std::string(std::string_view redirect_uri, std::string_view state)>;

SocialResult<SignInReturn> run_browser_sign_in(runtime::AppState& state, SocialPlatform platform,
                                               const AuthorizeAddress& authorize_address);

}  // namespace mirevast::social
