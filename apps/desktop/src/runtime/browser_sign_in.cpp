/*
 * Runs an OAuth sign-in through the user's browser: run_browser_sign_in binds a loopback port,
 * builds the authorize address around it and a random state value, opens the browser and waits for
 * the redirect. While it waits, the sign-in is registered in PendingSignIns under its platform.
 * verify_oauth_callback then decides whether the redirect yields a code. Each step that fails ends
 * the run with a SignInFailure, which has a German text for the user and an English description.
 */
#include "runtime/browser_sign_in.hpp"

#include <charconv>
#include <cstdlib>
#include <memory>

#include "base/echoed_value.hpp"
#include "base/random_token.hpp"
#include "base/try.hpp"
#include "logging/log_redaction.hpp"
#include "platform/url_opener.hpp"
#include "runtime/app_state.hpp"
#include "runtime/pending_sign_ins.hpp"

namespace mirevast::runtime {

namespace {

// In seconds. A larger value is ignored, not cut down to this.
constexpr std::int64_t kLongestTestTimeout = 3600;
constexpr std::string_view kStateMismatchText =
    "Sicherheitsprüfung fehlgeschlagen (state-Wert stimmt nicht überein) — Verbindung "
    "abgebrochen.";

using Kind = SignInFailure::Kind;

std::optional<std::chrono::seconds> test_timeout() {
  const char* value = std::getenv(std::string(kOAuthTimeoutVariable).c_str());
  if (value == nullptr) {
    return std::nullopt;
  }
  const std::string_view text(value);
  std::int64_t seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The whole value must be a number from 0 to 3600. "30s" parses as 30 but leaves the "s" unread,
  // so it counts as not set, as do "" and "-1".
  if (error != std::errc{} || end != text.data() + text.size() || seconds < 0 ||
      seconds > kLongestTestTimeout) {
    return std::nullopt;
  }
  return std::chrono::seconds(seconds);
}

std::expected<void, SignInFailure> open_in_default_browser(AppState& state,
                                                           const std::string& url) {
  // A shell without a desktop has no opener, which is reported like a browser that failed to open.
  if (!state.platform.opener) {
    return std::unexpected(SignInFailure{Kind::browser_not_opened, "kein Programm zum Öffnen"});
  }
  if (auto opened = state.platform.opener->open_url(url); !opened) {
    return std::unexpected(SignInFailure{Kind::browser_not_opened, opened.error().detail});
  }
  return {};
}

// The sign-in stays the platform's pending one for exactly as long as this lives.
class PendingRegistration {
 public:
  PendingRegistration(PendingSignIns& sign_ins, std::string_view platform,
                      std::shared_ptr<net::LoopbackListener> listener)
      : sign_ins_(sign_ins), platform_(platform), listener_(std::move(listener)) {
    // Hands over the members, because the parameter `listener` has already been moved from.
    sign_ins_.begin(platform_, listener_);
  }
  // Runs on every way out of the scope, early returns included. The listener is still alive here,
  // as members are destroyed after this body.
  ~PendingRegistration() { sign_ins_.end(platform_, *listener_); }
  // A copy would end the same registration a second time.
  PendingRegistration(const PendingRegistration&) = delete;
  PendingRegistration& operator=(const PendingRegistration&) = delete;

 private:
  PendingSignIns& sign_ins_;
  std::string platform_;
  std::shared_ptr<net::LoopbackListener> listener_;
};

}  // namespace

std::string sign_in_failure_text(const SignInFailure& failure, const SignInTexts& texts) {
  // Only the failures to bind or to open and a refusal show their detail. The caller's texts word
  // the time-out, the refusal and the missing code.
  switch (failure.kind) {
    case Kind::bind_failed:
      return "Lokaler Port konnte nicht geöffnet werden: " + failure.detail;
    case Kind::browser_not_opened:
      return "Browser konnte nicht geöffnet werden: " + failure.detail;
    case Kind::no_random_source:
      return "Für die Anmeldung konnte kein Zufallswert erzeugt werden. Bitte versuche es "
             "erneut.";
    case Kind::timed_out:
      return std::string(texts.timed_out);
    case Kind::refused:
      return std::string(texts.refused_prefix) + failure.detail;
    case Kind::state_mismatch:
      return std::string(kStateMismatchText);
    case Kind::missing_code:
      return std::string(texts.missing_code);
  }
  return std::string(texts.timed_out);
}

std::string describe(const SignInFailure& failure) {
  switch (failure.kind) {
    case Kind::bind_failed:
      return "loopback port not bound: " + failure.detail;
    case Kind::browser_not_opened:
      return "browser not opened: " + failure.detail;
    case Kind::no_random_source:
      return "no random state value";
    case Kind::timed_out:
      return "no redirect in time";
    case Kind::refused:
      return "refused by the platform: " + failure.detail;
    case Kind::state_mismatch:
      return "state value does not match";
    case Kind::missing_code:
      return "redirect without a code";
  }
  return "sign-in failed";
}

std::chrono::seconds oauth_callback_timeout(RuntimeMode mode) {
  // In this mode the environment variable is not even read, so it cannot change the wait.
  if (mode == RuntimeMode::production_cloud) {
    return kOAuthCallbackTimeout;
  }
  return test_timeout().value_or(kOAuthCallbackTimeout);
}

std::string loopback_redirect_uri(std::uint16_t port) {
  return "http://127.0.0.1:" + std::to_string(port) + "/callback";
}

std::expected<std::string, SignInFailure> verify_oauth_callback(const net::OAuthCallback& callback,
                                                                std::string_view expected_state) {
  // The order of the checks decides which failure is told, and a code is returned only after the
  // state matched. With "abc" expected, a redirect with "abd" and a code is a state_mismatch, one
  // with "abc" and no code a missing_code.
  if (callback.error) {
    // The platform's words, shown as one short line.
    return std::unexpected(
        SignInFailure{Kind::refused, base::echoed_value(logging::outside_text(*callback.error))});
  }
  if (!callback.state || *callback.state != expected_state) {
    return std::unexpected(SignInFailure{Kind::state_mismatch});
  }
  if (!callback.code) {
    return std::unexpected(SignInFailure{Kind::missing_code});
  }
  return *callback.code;
}

std::expected<SignInReturn, SignInFailure> run_browser_sign_in(
    AppState& state, std::string_view platform, const AuthorizeAddress& authorize_address) {
  // Binding comes first because the redirect address needs the port number.
  auto bound = net::LoopbackListener::bind();
  if (!bound) {
    return std::unexpected(SignInFailure{Kind::bind_failed, bound.error()});
  }
  // Shared ownership lets the pending registration hold the listener alongside this function.
  std::shared_ptr<net::LoopbackListener> listener = std::move(*bound);
  const std::string redirect_uri = loopback_redirect_uri(listener->port());
  const auto state_value = base::random_alphanumeric_token(kStateLength);
  if (!state_value) {
    return std::unexpected(SignInFailure{Kind::no_random_source});
  }
  const std::string url = authorize_address(redirect_uri, *state_value);
  std::optional<net::OAuthCallback> callback;
  {
    // Registered before the browser opens, so the sign-in is already pending when the redirect can
    // first arrive. The block ends the registration before the result is judged.
    const PendingRegistration pending(state.service<PendingSignIns>(), platform, listener);
    // Leaves the function when opening fails, and the destructor of `pending` still takes the
    // sign-in back.
    MIREVAST_TRY(open_in_default_browser(state, url));
    // The deadline is reckoned after the browser was opened, so the opening does not use up
    // waiting time; the steady clock keeps it unaffected by changes to the system time.
    callback = listener->serve_until_callback(std::chrono::steady_clock::now() +
                                              oauth_callback_timeout(state.runtime_mode));
  }
  // Gives up this function's hold on the listener as soon as waiting is over.
  listener.reset();
  if (!callback) {
    return std::unexpected(SignInFailure{Kind::timed_out});
  }
  MIREVAST_TRY(std::string code, verify_oauth_callback(*callback, *state_value));
  // The redirect address goes back with the code because OAuth's token exchange has to repeat the
  // one used in the authorize request.
  return SignInReturn{std::move(code), redirect_uri};
}

}  // namespace mirevast::runtime
