#pragma once
// The sign-in at a platform in the user's default browser, returning to a listener on
// 127.0.0.1: bind a port, make a fresh state value, open the platform's authorize address,
// wait on the command's own thread for the redirect (300 seconds; the development and test
// programs read MIREVAST_TEST_OAUTH_TIMEOUT_S), then check it: an error first, then the state,
// then the code. Other requests to the port before the redirect are refused and waited past. The
// port closes when the wait ends, whichever way, so a state is good for one redirect only. The
// social accounts and the shop sign in through it alike; each flow names its platform and brings
// its three own texts.

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "net/loopback_redirect.hpp"
#include "runtime/runtime_mode.hpp"

namespace mirevast::runtime {

struct AppState;

inline constexpr std::string_view kOAuthTimeoutVariable = "MIREVAST_TEST_OAUTH_TIMEOUT_S";
inline constexpr std::chrono::seconds kOAuthCallbackTimeout{300};
inline constexpr std::size_t kStateLength = 32;

struct SignInFailure {
  enum class Kind {
    bind_failed,         // detail: the system's text
    browser_not_opened,  // detail: the opener's text
    no_random_source,
    timed_out,  // nothing came back in time, or the listener ended without a redirect
    refused,    // detail: the redirect's error value, made fit to show
    state_mismatch,
    missing_code,
  };
  Kind kind;
  std::string detail = {};

  bool operator==(const SignInFailure&) const = default;
};

// The platform's own texts of a sign-in.
struct SignInTexts {
  std::string_view timed_out;
  std::string_view refused_prefix;  // followed by the redirect's error value
  std::string_view missing_code;
};

// The user's German text.
std::string sign_in_failure_text(const SignInFailure& failure, const SignInTexts& texts);
// English, for the log.
std::string describe(const SignInFailure& failure);

std::chrono::seconds oauth_callback_timeout(RuntimeMode mode);

// "http://127.0.0.1:<port>/callback"
std::string loopback_redirect_uri(std::uint16_t port);

// The authorization code, or why the redirect does not count.
std::expected<std::string, SignInFailure> verify_oauth_callback(const net::OAuthCallback& callback,
                                                                std::string_view expected_state);

struct SignInReturn {
  std::string code;
  std::string redirect_uri;  // for a code exchange that must name the same address
};

using AuthorizeAddress =
    std::function<std::string(std::string_view redirect_uri, std::string_view state)>;

// `platform` names the sign-in among those under way (PendingSignIns).
std::expected<SignInReturn, SignInFailure> run_browser_sign_in(
    AppState& state, std::string_view platform, const AuthorizeAddress& authorize_address);

}  // namespace mirevast::runtime
