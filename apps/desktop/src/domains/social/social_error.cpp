/*
 * Turns failures from every layer below into one SocialError and that error into a short tag, a
 * log text or a user text. The kind decides which other fields are meaningful, and the builders
 * set the kind and its cause together because the text functions read the cause without checking
 * it. describe and user_text split the kinds between them and each hands the rest to the other, so
 * their case lists have to be kept in step.
 */
#include "domains/social/social_error.hpp"

#include <fmt/format.h>

namespace mirevast::social {

namespace {

constexpr std::string_view kAccountSwitchedText =
    "Das Konto wurde gewechselt, während die Verbindung hergestellt wurde. Es wurde nichts "
    "gespeichert — bitte im jetzt angemeldeten Konto erneut verbinden.";
constexpr std::string_view kNoTokenText =
    "Für dieses Konto ist kein Zugriffstoken gespeichert. Verbindungen aus älteren Versionen "
    "waren keinem Konto zugeordnet und werden nicht übernommen — bitte die Verbindung neu "
    "herstellen.";

// Reached from user_text for the kinds whose wording depends on the platform. The default branch
// answers no_connection.
std::string platform_text(const SocialError& error) {
  const PlatformTexts& texts = platform_texts(error.platform);
  switch (error.kind) {
    case ErrorKind::missing_app_id:
      return std::string(texts.missing_app_id);
    case ErrorKind::missing_secret:
      return std::string(texts.missing_secret);
    case ErrorKind::sign_in:
      // Needs sign_in_cause to be set, which the SignInFailure overload does; building this kind
      // from a bare ErrorKind would leave it empty.
      return runtime::sign_in_failure_text(
          *error.sign_in_cause,
          {texts.sign_in_timed_out, texts.refused_prefix, texts.missing_code});
    default:
      return std::string(texts.no_connection);
  }
}

}  // namespace

SocialError social_error(ErrorKind kind, SocialPlatform platform, std::string detail) {
  return {kind, platform, std::move(detail)};
}

// Instagram only fills the position before the detail. The texts of this kind never read the
// platform, so a TikTok failure reads the same.
SocialError network_error(std::string text) {
  return {ErrorKind::network, SocialPlatform::instagram, std::move(text)};
}

SocialError api_error(std::uint16_t status, std::string message) {
  return {ErrorKind::api, SocialPlatform::instagram, std::move(message), status};
}

// The fields not named keep their member defaults, so status stays 0 and the causes stay empty.
SocialError rate_limited_error(std::uint64_t seconds) {
  SocialError error{ErrorKind::rate_limited};
  error.retry_after_secs = seconds;
  return error;
}

SocialError social_error(const db::DbError& error) {
  return {ErrorKind::database, SocialPlatform::instagram, error.message};
}

SocialError social_error(const platform::CredentialStoreError& error) {
  SocialError wrapped{ErrorKind::credentials};
  wrapped.credential_cause = error;
  return wrapped;
}

SocialError social_error(account::AccountError error) {
  SocialError wrapped{ErrorKind::account};
  wrapped.account_cause = std::move(error);
  return wrapped;
}

SocialError social_error(settings::SettingsError error) {
  SocialError wrapped{ErrorKind::settings};
  wrapped.settings_cause = std::move(error);
  return wrapped;
}

SocialError social_error(cloud::CloudError error) {
  SocialError wrapped{ErrorKind::cloud};
  wrapped.cloud_cause = std::move(error);
  return wrapped;
}

// Unlike the other wrapped causes, this one takes the platform, since the timeout, refusal and
// missing code texts differ between the two.
SocialError social_error(runtime::SignInFailure failure, SocialPlatform platform) {
  SocialError wrapped{ErrorKind::sign_in, platform};
  wrapped.sign_in_cause = std::move(failure);
  return wrapped;
}

bool is_client_error(const SocialError& error) {
  return error.kind == ErrorKind::network || error.kind == ErrorKind::api ||
         error.kind == ErrorKind::rate_limited;
}

std::string_view social_error_code(const SocialError& error) {
  switch (error.kind) {
    case ErrorKind::network:
      return "network_error";
    case ErrorKind::rate_limited:
      return "rate_limited";
    case ErrorKind::api:
      // 401 gives "token_expired" and 403 "permission_error", while 500, or 200 for a fault found
      // inside an answer, falls through to "api_error".
      return error.status == 401   ? "token_expired"
             : error.status == 403 ? "permission_error"
                                   : "api_error";
    default:
      return "api_error";
  }
}

// Handles exactly the five kinds that user_text sends back here. Dropping one of these cases
// without changing user_text would make the two call each other without end.
std::string describe(const SocialError& error) {
  switch (error.kind) {
    case ErrorKind::account:
      return "account: " + account::describe(*error.account_cause);
    case ErrorKind::settings:
      return "settings: " + settings::describe(*error.settings_cause);
    case ErrorKind::credentials:
      return "credential store: " + platform::describe(*error.credential_cause);
    case ErrorKind::database:
      return "database: " + error.detail;
    case ErrorKind::cloud:
      return "cloud: " + cloud::log_text(*error.cloud_cause);
    default:
      return user_text(error);
  }
}

std::string user_text(const SocialError& error) {
  switch (error.kind) {
    case ErrorKind::network:
      return "network error: " + error.detail;
    case ErrorKind::api:
      // A status of 500 with the detail "Profil." reads "API-Fehler (500): Profil.".
      return fmt::format("API-Fehler ({}): {}", error.status, error.detail);
    case ErrorKind::rate_limited:
      return fmt::format("rate limited, retry after {}s", error.retry_after_secs);
    case ErrorKind::account_switched:
      return std::string(kAccountSwitchedText);
    case ErrorKind::no_token:
      return std::string(kNoTokenText);
    // These failures have no wording of their own here, so the user sees the same prefixed text as
    // the log. A new kind not listed anywhere ends in platform_text and reads as a missing
    // connection.
    case ErrorKind::account:
    case ErrorKind::settings:
    case ErrorKind::credentials:
    case ErrorKind::database:
    case ErrorKind::cloud:
      return describe(error);
    default:
      return platform_text(error);
  }
}

}  // namespace mirevast::social
