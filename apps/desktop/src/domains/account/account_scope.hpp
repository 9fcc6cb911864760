#pragma once
// Whose records the current request reads and writes: "local" without a cloud account in use,
// "cloud:" and the organisation id of the signed-in account otherwise. Resolved afresh for
// every request, so signing in or out takes effect with the next one; the session is renewed
// on the way when it is due, and the organisation comes from the hosted backend (whose lookup
// keeps a short cache of its own).

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/cloud_session.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/account/account_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::account {

inline constexpr std::string_view kLocalScope = "local";

// "cloud:" and the trimmed id, or "local" when the id is absent or blank.
std::string scope_for(std::optional<std::string_view> organization_id);

// The trimmed scope; refuses an empty text and the marker of rows without owner.
std::expected<std::string, AccountError> check_owned_scope(std::string_view scope);

// A scope together with the user it was resolved for; no user in the local scope.
struct AccountLookup {
  std::string scope;
  std::optional<std::string> user_id;
};

// The scope of a given sign-in: "local" with the cloud switched off or without a session
// (nullptr), else the session's organisation.
std::expected<AccountLookup, AccountError> lookup_account_scope(
    const cloud::CloudSettings& settings, const cloud::CloudSession* session);

// The scope and user that the current request reads as. A failing session service is passed
// on as it is; nobody signed in reads as local.
std::expected<AccountLookup, AccountError> current_read_scope(runtime::AppState& state);

// current_read_scope together with the settings and the session (with the cloud switched on)
// it was resolved from, for a request that goes on to use them.
struct ReadAccount {
  cloud::CloudSettings settings;
  std::optional<cloud::CloudSession> session;
  AccountLookup lookup;
};
std::expected<ReadAccount, AccountError> current_read_account(runtime::AppState& state);

// current_read_scope without the user: the scope of most domains' reads and writes.
std::expected<std::string, AccountError> session_account_scope(runtime::AppState& state);

// The scope new data is stamped with. Its refusals tell the user that nothing was saved and to
// try again later.
std::expected<std::string, AccountError> current_write_scope(runtime::AppState& state);

// current_write_scope that also passed check_owned_scope: for writes to records that carry
// their owner (money records among them).
std::expected<std::string, AccountError> require_write_scope(runtime::AppState& state);

// The scope of the memory, the knowledge graph, learning and documents: the same as
// require_write_scope in every case, under a name of its own so the two can part later.
std::expected<std::string, AccountError> require_memory_scope(runtime::AppState& state);

// The settings and the resolved scope of a request that must be filed under one account: with
// the cloud switched on, nobody signed in is refused instead of read as local, so an attempt
// is never filed under the wrong owner. The session is kept for the cloud calls that follow.
struct IntentAccount {
  cloud::CloudSettings settings;
  std::string scope;
  std::optional<cloud::CloudSession> session;
  std::optional<std::string> organization_id;  // with the session
};
std::expected<IntentAccount, AccountError> intent_account(runtime::AppState& state);

// The signed-in account of a request on the cloud account's own data (its memories): the
// session for the hosted calls and the scope its local copies are filed under. With the cloud
// switched off, or nobody signed in, it is refused (sign_in_required): the cloud's data must
// never land in the scope of this device.
struct SignedInAccount {
  cloud::CloudSettings settings;
  cloud::CloudSession session;
  std::string scope;  // "cloud:" and the session's organisation
};
std::expected<SignedInAccount, AccountError> signed_in_account(
    const cloud::CloudSettings& settings, std::optional<cloud::CloudSession> session);
// The same for the request: the settings as stored, the session renewed when it is due.
std::expected<SignedInAccount, AccountError> require_signed_in_account(runtime::AppState& state);

// The hosted backend's settings as stored and the signed-in session, renewed when it is due,
// whether the cloud is switched on or not: for the cloud commands that act on a record the
// user names. None when nobody is signed in.
struct StoredSignIn {
  cloud::CloudSettings settings;
  cloud::CloudSession session;
};
std::expected<std::optional<StoredSignIn>, AccountError> stored_sign_in(runtime::AppState& state);

// The scope of intent_account: what the write-intent commands act in.
std::expected<std::string, AccountError> write_intent_scope(runtime::AppState& state);

}  // namespace mirevast::account
