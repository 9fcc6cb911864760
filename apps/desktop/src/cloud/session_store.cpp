#include "cloud/session_store.hpp"

#include <mutex>

#include "base/try.hpp"
#include "cloud/auth_client.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/hosted_request.hpp"
#include "logging/logging.hpp"

namespace mirevast::cloud {

namespace {

constexpr std::string_view kTarget = "mirevast::cloud::session_store";

std::mutex& refresh_lock() {
  static std::mutex lock;
  return lock;
}

SessionError store_error(const platform::CredentialStoreError& error) {
  return {SessionError::Kind::credential_store, platform::describe(error), error.kind};
}

bool is_due(const CloudSession& session) {
  // Written as a comparison of the expiry, so that no subtraction can overflow.
  return session.expires_at <= unix_now() + kRefreshMargin;
}

// Deletes the entry after a refused refresh unless another caller has stored a new session in
// the meantime.
std::expected<std::optional<CloudSession>, SessionError> forget_refused(
    platform::SecretStore& store, std::string_view refused_token) {
  MIREVAST_TRY(auto stored, load_cloud_session(store));
  if (stored && stored->refresh_token.view() != refused_token) {
    return stored;
  }
  MIREVAST_TRY(delete_cloud_session(store));
  return std::optional<CloudSession>();
}

// Refreshes the stored session unless `still_stale` says another caller has already done so.
template <typename Stale>
std::expected<std::optional<CloudSession>, SessionError> refresh_unless(
    platform::SecretStore& store, const CloudSettings& settings, Stale still_stale) {
  const std::lock_guard lock(refresh_lock());
  // Another caller may have refreshed while this one waited.
  MIREVAST_TRY(auto stored, load_cloud_session(store));
  if (!stored || !still_stale(*stored)) {
    return stored;
  }
  auto refreshed = refresh_session(settings, stored->refresh_token.view());
  if (!refreshed) {
    if (refreshed.error().kind == CloudAuthError::Kind::invalid_credentials) {
      return forget_refused(store, stored->refresh_token.view());
    }
    return std::unexpected(
        SessionError{SessionError::Kind::refresh_failed, describe(refreshed.error())});
  }
  MIREVAST_TRY(save_cloud_session(store, *refreshed));
  return std::optional<CloudSession>(std::move(*refreshed));
}

}  // namespace

std::string describe(const SessionError& error) {
  switch (error.kind) {
    case SessionError::Kind::credential_store:
      return "credential store: " + error.detail;
    case SessionError::Kind::not_saved:
      return "Sitzung konnte nicht gespeichert werden: " + error.detail;
    case SessionError::Kind::refresh_failed:
      // The detail is the refresh's own German text, never what the transport said.
      if (error.detail.empty() || error.detail == kCloudUnreachableText) {
        return "Sitzung konnte nicht erneuert werden, " + std::string(kCloudUnreachableText);
      }
      return "Sitzung konnte nicht erneuert werden, Cloud nicht erreichbar: " + error.detail;
  }
  return error.detail;
}

std::expected<void, SessionError> save_cloud_session(platform::SecretStore& store,
                                                     const CloudSession& session) {
  auto written = store.set(kCloudSessionEntry, session_text(session));
  if (!written) {
    return std::unexpected(store_error(written.error()));
  }
  return {};
}

std::expected<std::optional<CloudSession>, SessionError> load_cloud_session(
    platform::SecretStore& store) {
  auto stored = store.get(kCloudSessionEntry);
  if (!stored) {
    return std::unexpected(store_error(stored.error()));
  }
  if (!*stored) {
    return std::optional<CloudSession>();
  }
  if (auto session = read_session_text((*stored)->view())) {
    return session;
  }
  logging::warn(kTarget, "stored cloud session was not valid JSON, clearing it");
  MIREVAST_TRY(delete_cloud_session(store));
  return std::optional<CloudSession>();
}

std::optional<std::string> stored_session_user_id(platform::SecretStore& store) {
  auto stored = store.get(kCloudSessionEntry);
  if (!stored || !*stored) {
    return std::nullopt;
  }
  auto session = read_session_text((*stored)->view());
  return session ? std::optional(session->user_id) : std::nullopt;
}

std::expected<void, SessionError> delete_cloud_session(platform::SecretStore& store) {
  auto removed = store.remove(kCloudSessionEntry);
  if (!removed) {
    return std::unexpected(store_error(removed.error()));
  }
  return {};
}

std::expected<std::optional<CloudSession>, SessionError> current_cloud_session(
    platform::SecretStore& store, const CloudSettings& settings) {
  if (!is_configured(settings.supabase_url, settings.supabase_anon_key)) {
    return std::optional<CloudSession>();
  }
  MIREVAST_TRY(auto stored, load_cloud_session(store));
  if (!stored || !is_due(*stored)) {
    return stored;
  }
  return refresh_unless(store, settings, is_due);
}

std::expected<std::optional<CloudSession>, SessionError> renew_refused_session(
    platform::SecretStore& store, const CloudSettings& settings, std::string_view refused_token) {
  return refresh_unless(store, settings, [refused_token](const CloudSession& stored) {
    return stored.access_token.view() == refused_token;
  });
}

namespace {

std::mutex& renewal_lock() {
  static std::mutex lock;
  return lock;
}

std::weak_ptr<platform::SecretStore>& renewal_store() {
  static std::weak_ptr<platform::SecretStore> store;
  return store;
}

}  // namespace

void renew_refused_tokens_in(const std::shared_ptr<platform::SecretStore>& store) {
  const std::lock_guard lock(renewal_lock());
  renewal_store() = store;
}

std::optional<platform::SecretText> renewed_access_token(const CloudSettings& settings,
                                                         std::string_view refused_token) {
  std::shared_ptr<platform::SecretStore> store;
  {
    const std::lock_guard lock(renewal_lock());
    store = renewal_store().lock();
  }
  if (!store) {
    return std::nullopt;
  }
  auto renewed = renew_refused_session(*store, settings, refused_token);
  if (!renewed) {
    logging::warn(kTarget, "refused session could not be renewed",
                  {{"error", describe(renewed.error())}});
    return std::nullopt;
  }
  if (!*renewed || (*renewed)->access_token.view() == refused_token) {
    return std::nullopt;
  }
  return std::move((*renewed)->access_token);
}

}  // namespace mirevast::cloud
