/*
 * Works out which account a request belongs to from the stored cloud settings, the session and the
 * session's organisation, in that order; scope_for turns the result into the scope text. The first
 * step that fails ends the request with an AccountError. The entry points differ mainly in what
 * they do when nobody is signed in, either falling back to the local scope or refusing, and in the
 * error kind they hand down for a failed step. With the cloud switched off they do not ask for the
 * session, except stored_sign_in.
 */
#include "domains/account/account_scope.hpp"

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "cloud/organization.hpp"
#include "cloud/session_store.hpp"
#include "db/pool.hpp"
#include "db/table_ownership.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::account {

namespace {

std::expected<cloud::CloudSettings, AccountError> cloud_settings(runtime::AppState& state) {
  // The connection is local to this function, so it is not held during the session and
  // organisation lookups that follow.
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::unexpected(account_error(connection.error()));
  }
  auto settings = cloud::load_cloud_settings(connection->get());
  if (!settings) {
    return std::unexpected(account_error(settings.error()));
  }
  return std::move(*settings);
}

// The stored session, renewed first when it is due; an entry that holds no session is cleared.
std::expected<std::optional<cloud::CloudSession>, AccountError> current_session(
    runtime::AppState& state, const cloud::CloudSettings& settings, AccountError::Kind failed) {
  // Nobody signed in is a success with an empty optional; only a failing lookup becomes an error.
  // The caller picks the kind, since the same failure is reported differently for a read and a
  // write, and the underlying cloud error travels along inside it.
  auto session = cloud::current_cloud_session(*state.secrets, settings);
  if (!session) {
    return std::unexpected(AccountError{failed, {}, {}, std::move(session).error()});
  }
  return std::move(*session);
}

std::expected<std::string, AccountError> organization_of(const cloud::CloudSession& session,
                                                         const cloud::CloudSettings& settings,
                                                         AccountError::Kind failed) {
  auto organization = cloud::resolve_cloud_organization(session.access_token.view(), settings);
  if (!organization) {
    return std::unexpected(AccountError{failed, {}, {}, std::move(organization).error()});
  }
  return std::move(*organization);
}

}  // namespace

std::string scope_for(std::optional<std::string_view> organization_id) {
  if (organization_id) {
    // " org7 " gives "cloud:org7", so surrounding white space cannot split one organisation into
    // two scopes.
    std::string_view id = base::trim_white_space(*organization_id);
    if (!id.empty()) {
      return "cloud:" + std::string(id);
    }
  }
  return std::string(kLocalScope);
}

std::expected<std::string, AccountError> check_owned_scope(std::string_view scope) {
  std::string_view trimmed = base::trim_white_space(scope);
  if (trimmed.empty()) {
    return std::unexpected(AccountError{AccountError::Kind::no_account, ""});
  }
  // Compared after trimming, so the marker is also refused with white space around it. It gets a
  // kind of its own, apart from the empty text.
  if (trimmed == db::kUnattributedScope) {
    return std::unexpected(AccountError{AccountError::Kind::unknown_account, ""});
  }
  return std::string(trimmed);
}

std::expected<AccountLookup, AccountError> lookup_account_scope(
    const cloud::CloudSettings& settings, const cloud::CloudSession* session) {
  // A session passed in while the cloud is switched off is ignored, and its user id is not
  // reported either.
  if (!settings.enabled || session == nullptr) {
    MIREVAST_TRY(std::string local, check_owned_scope(scope_for(std::nullopt)));
    return AccountLookup{std::move(local), std::nullopt};
  }
  MIREVAST_TRY(const std::string organization,
               organization_of(*session, settings, AccountError::Kind::account_unclear));
  MIREVAST_TRY(std::string scope, check_owned_scope(scope_for(organization)));
  return AccountLookup{std::move(scope), session->user_id};
}

std::expected<ReadAccount, AccountError> current_read_account(runtime::AppState& state) {
  MIREVAST_TRY(cloud::CloudSettings settings, cloud_settings(state));
  std::optional<cloud::CloudSession> session;
  // With the cloud switched off the session stays empty, and the lookup below receives nullptr and
  // answers with the local scope.
  if (settings.enabled) {
    MIREVAST_TRY(session, current_session(state, settings, AccountError::Kind::session_failed));
  }
  MIREVAST_TRY(AccountLookup lookup, lookup_account_scope(settings, session ? &*session : nullptr));
  // The lookup has its own copy of the user id and no pointer into the session, so all three can
  // be moved out together.
  return ReadAccount{std::move(settings), std::move(session), std::move(lookup)};
}

std::expected<AccountLookup, AccountError> current_read_scope(runtime::AppState& state) {
  MIREVAST_TRY(ReadAccount account, current_read_account(state));
  return std::move(account.lookup);
}

std::expected<std::string, AccountError> session_account_scope(runtime::AppState& state) {
  MIREVAST_TRY(AccountLookup lookup, current_read_scope(state));
  return std::move(lookup.scope);
}

// Nobody signed in writes to the local scope, as in current_read_scope; intent_account refuses
// that case. The result has not passed check_owned_scope, which require_write_scope adds.
std::expected<std::string, AccountError> current_write_scope(runtime::AppState& state) {
  MIREVAST_TRY(const cloud::CloudSettings settings, cloud_settings(state));
  if (!settings.enabled) {
    return scope_for(std::nullopt);
  }
  // The kinds here, sign_in_unchecked and later account_unclear_for_write, differ from those of
  // the read path so that the user learns what became of the data to be saved.
  MIREVAST_TRY(const auto session,
               current_session(state, settings, AccountError::Kind::sign_in_unchecked));
  if (!session) {
    return scope_for(std::nullopt);
  }
  MIREVAST_TRY(const std::string organization,
               organization_of(*session, settings, AccountError::Kind::account_unclear_for_write));
  return scope_for(organization);
}

std::expected<std::string, AccountError> require_write_scope(runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, current_write_scope(state));
  return check_owned_scope(scope);
}

std::expected<std::string, AccountError> require_memory_scope(runtime::AppState& state) {
  return require_write_scope(state);
}

std::expected<IntentAccount, AccountError> intent_account(runtime::AppState& state) {
  MIREVAST_TRY(cloud::CloudSettings settings, cloud_settings(state));
  if (!settings.enabled) {
    // With the cloud off the local scope is the right owner, so this succeeds without a session or
    // an organisation id.
    return IntentAccount{std::move(settings), scope_for(std::nullopt), std::nullopt, std::nullopt};
  }
  MIREVAST_TRY(auto session, current_session(state, settings, AccountError::Kind::session_failed));
  // Falling back to local here would file the attempt under this device although the cloud is in
  // use.
  if (!session) {
    return std::unexpected(AccountError{AccountError::Kind::not_signed_in, ""});
  }
  MIREVAST_TRY(const std::string organization,
               organization_of(*session, settings, AccountError::Kind::account_unclear_for_write));
  std::string scope = scope_for(organization);
  // The scope and organization_id come from the same lookup and so name the same organisation; the
  // settings are moved only now because that lookup still needed them.
  return IntentAccount{std::move(settings), std::move(scope), std::move(session), organization};
}

std::expected<SignedInAccount, AccountError> signed_in_account(
    const cloud::CloudSettings& settings, std::optional<cloud::CloudSession> session) {
  // This test comes before lookup_account_scope, which would answer "local" for both cases instead
  // of refusing.
  if (!settings.enabled || !session) {
    return std::unexpected(AccountError{AccountError::Kind::sign_in_required, ""});
  }
  MIREVAST_TRY(AccountLookup lookup, lookup_account_scope(settings, &*session));
  // The lookup borrows the session by pointer, so the session is moved only after it has returned.
  return SignedInAccount{settings, std::move(*session), std::move(lookup.scope)};
}

std::expected<SignedInAccount, AccountError> require_signed_in_account(runtime::AppState& state) {
  MIREVAST_TRY(const cloud::CloudSettings settings, cloud_settings(state));
  if (!settings.enabled) {
    // Passing no session leads to the refusal in signed_in_account, which keeps the
    // sign_in_required answer in one place.
    return signed_in_account(settings, std::nullopt);
  }
  MIREVAST_TRY(auto session, current_session(state, settings, AccountError::Kind::session_failed));
  return signed_in_account(settings, std::move(session));
}

std::expected<std::optional<StoredSignIn>, AccountError> stored_sign_in(runtime::AppState& state) {
  MIREVAST_TRY(cloud::CloudSettings settings, cloud_settings(state));
  // settings.enabled is deliberately not tested: a session is looked up even with the cloud off,
  // and the caller can read the switch from the returned settings.
  MIREVAST_TRY(auto session, current_session(state, settings, AccountError::Kind::session_failed));
  if (!session) {
    return std::nullopt;
  }
  return StoredSignIn{std::move(settings), std::move(*session)};
}

std::expected<std::string, AccountError> write_intent_scope(runtime::AppState& state) {
  // Takes over the refusals of intent_account: with the cloud on and nobody signed in this fails,
  // where current_write_scope would return "local".
  MIREVAST_TRY(IntentAccount account, intent_account(state));
  return std::move(account.scope);
}

}  // namespace mirevast::account
