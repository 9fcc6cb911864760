#include "domains/social/browser_sign_in.hpp"

#include <charconv>
#include <cstdlib>
#include <memory>

#include "base/random_token.hpp"
#include "domains/social/social_request.hpp"
#include "domains/social/social_service.hpp"
#include "platform/url_opener.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::social {

namespace {

constexpr std::int64_t kLongestTestTimeout = 3600;

std::optional<std::chrono::seconds> test_timeout() {
  const char* value = std::getenv(std::string(kOAuthTimeoutVariable).c_str());
  if (value == nullptr) {
    return std::nullopt;
  }
  const std::string_view text(value);
  std::int64_t seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc{} || end != text.data() + text.size() || seconds < 0 ||
      seconds > kLongestTestTimeout) {
    return std::nullopt;
  }
  return std::chrono::seconds(seconds);
}

SocialResult<void> open_in_default_browser(runtime::AppState& state, SocialPlatform platform,
                                           const std::string& url) {
  if (!state.platform.opener) {
    return std::unexpected(
        social_error(ErrorKind::browser_not_opened, platform, "kein Programm zum Öffnen"));
  }
  if (auto opened = state.platform.opener->open_url(url); !opened) {
    return std::unexpected(
        social_error(ErrorKind::browser_not_opened, platform, opened.error().detail));
  }
  return {};
}

// The sign-in stays the platform's pending one for exactly as long as this lives.
class PendingRegistration {
 public:
  PendingRegistration(PendingSignIns& sign_ins, SocialPlatform platform,
                      std::shared_ptr<net::LoopbackListener> listener)
      : sign_ins_(sign_ins), platform_(platform), listener_(std::move(listener)) {
    sign_ins_.begin(platform_, listener_);
  }
  ~PendingRegistration() { sign_ins_.end(platform_, *listener_); }
  PendingRegistration(const PendingRegistration&) = delete;
  PendingRegistration& operator=(const PendingRegistration&) = delete;

 private:
  PendingSignIns& sign_ins_;
  SocialPlatform platform_;
  std::shared_ptr<net::LoopbackListener> listener_;
};

}  // namespace

std::chrono::seconds oauth_callback_timeout(runtime::RuntimeMode mode) {
  if (mode == runtime::RuntimeMode::production_cloud) {
    return kOAuthCallbackTimeout;
  }
  return test_timeout().value_or(kOAuthCallbackTimeout);
}

std::string loopback_redirect_uri(std::uint16_t port) {
  return "http://127.0.0.1:" + std::to_string(port) + "/callback";
}

SocialResult<std::string> verify_oauth_callback(const net::OAuthCallback& callback,
                                                std::string_view expected_state,
                                                SocialPlatform platform) {
  if (callback.error) {
    return std::unexpected(
        social_error(ErrorKind::refused, platform, outside_text(*callback.error)));
  }
  if (!callback.state || *callback.state != expected_state) {
    return std::unexpected(social_error(ErrorKind::state_mismatch, platform));
  }
  if (!callback.code) {
    return std::unexpected(social_error(ErrorKind::missing_code, platform));
  }
  return *callback.code;
}

SocialResult<SignInReturn> run_browser_sign_in(runtime::AppState& state, SocialPlatform platform,
                                               const AuthorizeAddress& authorize_address) {
  auto bound = net::LoopbackListener::bind();
  if (!bound) {
    return std::unexpected(social_error(ErrorKind::bind_failed, platform, bound.error()));
  }
  std::shared_ptr<net::LoopbackListener> listener = std::move(*bound);
  const std::string redirect_uri = loopback_redirect_uri(listener->port());
  const auto state_value = base::random_alphanumeric_token(kStateLength);
  if (!state_value) {
    return std::unexpected(social_error(ErrorKind::no_random_source, platform));
  }
  const std::string url = authorize_address(redirect_uri, *state_value);
  std::optional<net::OAuthCallback> callback;
  {
    const PendingRegistration pending(state.service<SocialService>().sign_ins, platform, listener);
    MIREVAST_TRY(open_in_default_browser(state, platform, url));
    callback = listener->serve_one(std::chrono::steady_clock::now() +
                                   oauth_callback_timeout(state.runtime_mode));
  }
  if (!callback) {
    return std::unexpected(social_error(ErrorKind::sign_in_timed_out, platform));
  }
  MIREVAST_TRY(std::string code, verify_oauth_callback(*callback, *state_value, platform));
  return SignInReturn{std::move(code), redirect_uri};
}

}  // namespace mirevast::social
