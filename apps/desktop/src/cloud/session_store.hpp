#pragma once
// The cloud session in the credential store (entry "cloud_session"), and the current session
// that every cloud operation starts from: the stored one, refreshed first when it expires within
// 30 seconds, or none when nobody is signed in.

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/cloud_session.hpp"
#include "cloud/hosted_settings.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::cloud {

inline constexpr std::string_view kCloudSessionEntry = "cloud_session";
inline constexpr std::int64_t kRefreshMargin = 30;  // seconds before the expiry
// The user's text wherever an operation needs someone signed in and nobody is.
inline constexpr std::string_view kSignInRequired = "Bitte melde dich an, um Mirevast zu nutzen.";

struct SessionError {
  enum class Kind {
    credential_store,  // detail: the store's description
    not_saved,         // detail: why the session could not be written
    refresh_failed,    // detail: the display text of the refresh's failure
  };
  Kind kind;
  std::string detail;
  // Of credential_store: how the store failed, which decides what the user is told.
  platform::CredentialStoreError::Kind store =
      platform::CredentialStoreError::Kind::platform_failure;

  bool operator==(const SessionError&) const = default;
};

std::string describe(const SessionError& error);

std::expected<void, SessionError> save_cloud_session(platform::SecretStore& store,
                                                     const CloudSession& session);

// An entry that holds no valid session is deleted (with a warning) and reads as none.
std::expected<std::optional<CloudSession>, SessionError> load_cloud_session(
    platform::SecretStore& store);

// The stored session's user id without touching the network or the entry; none for no entry,
// a failing store or an entry that is not a session.
std::optional<std::string> stored_session_user_id(platform::SecretStore& store);

std::expected<void, SessionError> delete_cloud_session(platform::SecretStore& store);

// Refreshes are one at a time: a caller that finds the session due waits for a refresh under
// way and then uses what it stored, so single-use refresh tokens are spent once. A refused
// refresh deletes the entry only while it still holds the refresh token that was refused.
// Settings without a project address or key (a reset data folder, an older backup) have no
// backend the session could belong to: nobody counts as signed in, and the entry is kept for the
// address to come back.
std::expected<std::optional<CloudSession>, SessionError> current_cloud_session(
    platform::SecretStore& store, const CloudSettings& settings);

// The backend refused `refused_token` although it had not expired here (a clock ahead of the
// service's): the stored session refreshed now, under the same one-at-a-time rule, unless the
// entry already holds a newer one, which is answered as it is.
std::expected<std::optional<CloudSession>, SessionError> renew_refused_session(
    platform::SecretStore& store, const CloudSettings& settings, std::string_view refused_token);

// The store in which a read whose token the backend refused (401) finds a renewed one, once;
// the signed-in commands name theirs. Held weakly: a store that is gone renews nothing.
void renew_refused_tokens_in(const std::shared_ptr<platform::SecretStore>& store);

// The renewed access token for a read that was refused with `refused_token`; none when there
// is no store, nobody is signed in, or the refresh failed (logged).
std::optional<platform::SecretText> renewed_access_token(const CloudSettings& settings,
                                                         std::string_view refused_token);

}  // namespace mirevast::cloud
