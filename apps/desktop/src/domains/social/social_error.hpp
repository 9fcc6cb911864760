#pragma once
// The one error of the social accounts: what a platform answered or failed to answer (the
// three client cases, whose display texts the user reads), why a sign-in ended, what is
// missing before one can start, or what failed underneath (the account, the settings, the
// credential store, the database, the hosted backend).

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <type_traits>

#include "base/try.hpp"
#include "cloud/cloud_error.hpp"
#include "db/db_error.hpp"
#include "domains/account/account_error.hpp"
#include "domains/settings/settings_error.hpp"
#include "domains/social/social_platform.hpp"
#include "platform/secret_store.hpp"
#include "runtime/browser_sign_in.hpp"

namespace mirevast::social {

struct SocialError {
  enum class Kind {
    network,       // detail: the German transport text
    api,           // status (0 or 200 for a fault found in an answer); detail: the message
    rate_limited,  // retry_after_secs
    missing_app_id,
    missing_secret,
    sign_in,  // sign_in_cause: why the browser sign-in ended
    account_switched,
    no_connection,
    no_token,
    account,      // account_cause
    settings,     // settings_cause: an account id that cannot name a secret
    credentials,  // credential_cause
    database,     // detail: the engine's text, for the log
    cloud,        // cloud_cause
  };
  Kind kind;
  SocialPlatform platform = SocialPlatform::instagram;  // for the platform's texts
  std::string detail = {};
  std::uint16_t status = 0;
  std::uint64_t retry_after_secs = 0;
  std::optional<account::AccountError> account_cause = {};
  std::optional<settings::SettingsError> settings_cause = {};
  std::optional<platform::CredentialStoreError> credential_cause = {};
  std::optional<cloud::CloudError> cloud_cause = {};
  std::optional<runtime::SignInFailure> sign_in_cause = {};
};

using ErrorKind = SocialError::Kind;

SocialError social_error(ErrorKind kind, SocialPlatform platform, std::string detail = {});
SocialError network_error(std::string text);
SocialError api_error(std::uint16_t status, std::string message);
SocialError rate_limited_error(std::uint64_t seconds);
SocialError social_error(const db::DbError& error);
SocialError social_error(const platform::CredentialStoreError& error);
SocialError social_error(account::AccountError error);
SocialError social_error(settings::SettingsError error);
SocialError social_error(cloud::CloudError error);
SocialError social_error(runtime::SignInFailure failure, SocialPlatform platform);

inline constexpr auto from_result =
    base::result_in<SocialError>([](auto error) { return social_error(std::move(error)); });

template <typename T>
using SocialResult = std::expected<T, SocialError>;

// Whether the error is one of a platform's answers (network, api, rate limited).
bool is_client_error(const SocialError& error);

// The tag a failed read of the account leaves in `last_error`: "token_expired" for a 401,
// "permission_error" for a 403, "network_error", "rate_limited", else "api_error".
std::string_view social_error_code(const SocialError& error);

// English, for the log.
std::string describe(const SocialError& error);

// The user's German text of the domain's own failures; a failure underneath has its own
// domain's text instead.
std::string user_text(const SocialError& error);

}  // namespace mirevast::social
