/*
 * Keeps accounts, access tokens and refresh tokens in three maps under one mutex. Signing in or
 * issuing starts a new session id, refreshing carries the old one on, and both tokens of a pair
 * record it, which is how signing out finds all that belongs to a session. The public methods take
 * the lock; the private helpers expect it to be held, because std::mutex cannot be locked twice by
 * one thread.
 */
#include "support/hosted/auth_store.hpp"

#include <algorithm>
#include <set>
#include <vector>

#include "base/rfc3339_time.hpp"
#include "base/unicode_case.hpp"
#include "support/hosted/random_text.hpp"

namespace mirevast::testing::hosted {

namespace {

std::int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

template <class Grants>
void add_sessions_of(const Grants& grants, const std::string& account_id,
                     std::set<std::string>& sessions) {
  for (const auto& [token, grant] : grants) {
    if (grant.account_id == account_id) {
      sessions.insert(grant.session_id);
    }
  }
}

template <class Grants>
void erase_sessions(Grants& grants, const std::set<std::string>& sessions) {
  std::erase_if(grants,
                [&](const auto& entry) { return sessions.contains(entry.second.session_id); });
}

}  // namespace

// Scans the accounts, which are keyed by id. The comparison works because add stores addresses in
// lower case. The result points into the map, so use it only while the lock is held.
const Account* AuthStore::find_by_email(std::string_view email) const {
  const std::string wanted = base::to_lower(email);
  const auto found = std::ranges::find_if(
      accounts_, [&](const auto& entry) { return entry.second.email == wanted; });
  return found == accounts_.end() ? nullptr : &found->second;
}

std::expected<Account, AuthRefusal> AuthStore::add(Account account) {
  std::lock_guard lock(mutex_);
  account.email = base::to_lower(account.email);
  if (account.id.empty()) {
    account.id = random_uuid();
  }
  if (account.created_at.empty()) {
    account.created_at = base::format_utc(std::chrono::system_clock::now());
  }
  // An id that is already taken is refused with the same reason as a taken address.
  if (find_by_email(account.email) != nullptr || accounts_.contains(account.id)) {
    return std::unexpected(AuthRefusal::email_taken);
  }
  accounts_.emplace(account.id, account);
  return account;
}

bool AuthStore::confirm_email(std::string_view email) {
  std::lock_guard lock(mutex_);
  const Account* account = find_by_email(email);
  if (account == nullptr) {
    return false;
  }
  // The lookup gives a const pointer, so the entry is fetched again by id to change it. Confirming
  // twice does no harm.
  accounts_.at(account->id).email_confirmed = true;
  return true;
}

// Records both tokens under the given session id before handing them out. The expiry is fixed
// here, so a later change of lifetime affects new tokens only.
IssuedSession AuthStore::issue_locked(const Account& account, const std::string& session_id) {
  IssuedSession session;
  session.access_token = random_token(40);
  session.refresh_token = random_token(24);
  session.expires_in = lifetime_.count();
  session.expires_at = unix_now() + lifetime_.count();
  session.account = account;
  access_.emplace(session.access_token, AccessGrant{account.id, session_id, session.expires_at});
  refresh_.emplace(session.refresh_token, RefreshGrant{account.id, session_id});
  return session;
}

std::expected<IssuedSession, AuthRefusal> AuthStore::sign_in(std::string_view email,
                                                             std::string_view password) {
  std::lock_guard lock(mutex_);
  const Account* account = find_by_email(email);
  if (account == nullptr || account->password != password) {
    return std::unexpected(AuthRefusal::wrong_credentials);
  }
  if (!account->email_confirmed) {
    return std::unexpected(AuthRefusal::email_not_confirmed);
  }
  // A fresh session id keeps sign-ins apart, so that one can be ended without the others.
  return issue_locked(*account, random_uuid());
}

std::expected<IssuedSession, AuthRefusal> AuthStore::refresh(std::string_view refresh_token) {
  std::lock_guard lock(mutex_);
  const auto found = refresh_.find(refresh_token);
  if (found == refresh_.end()) {
    return std::unexpected(AuthRefusal::refresh_token_unknown);
  }
  if (found->second.used) {
    return std::unexpected(AuthRefusal::refresh_token_used);
  }
  // The spent token stays in the map, marked, so that a second use is told apart from an unknown
  // token. Access tokens issued earlier in the session stay valid until they expire. The
  // references passed on hold, since inserting into a std::map moves no entry.
  found->second.used = true;
  return issue_locked(accounts_.at(found->second.account_id), found->second.session_id);
}

std::optional<IssuedSession> AuthStore::issue(std::string_view email) {
  std::lock_guard lock(mutex_);
  const Account* account = find_by_email(email);
  if (account == nullptr) {
    return std::nullopt;
  }
  return issue_locked(*account, random_uuid());
}

// Returns a copy, because sign_out goes on using the grant after its entry is erased.
std::optional<AuthStore::AccessGrant> AuthStore::live_grant(std::string_view access_token) const {
  const auto found = access_.find(access_token);
  if (found == access_.end() || found->second.expires_at <= unix_now()) {
    return std::nullopt;
  }
  return found->second;
}

bool AuthStore::sign_out(std::string_view access_token, bool every_session) {
  std::lock_guard lock(mutex_);
  const auto grant = live_grant(access_token);
  if (!grant) {
    return false;
  }
  // The session ids are collected from both maps before anything is erased, and the erasing then
  // goes by session, so used refresh tokens disappear as well.
  std::set<std::string> ended{grant->session_id};
  if (every_session) {
    add_sessions_of(access_, grant->account_id, ended);
    add_sessions_of(refresh_, grant->account_id, ended);
  }
  erase_sessions(access_, ended);
  erase_sessions(refresh_, ended);
  return true;
}

std::expected<Account, TokenProblem> AuthStore::account_for(std::string_view access_token) const {
  std::lock_guard lock(mutex_);
  const auto found = access_.find(access_token);
  if (found == access_.end()) {
    return std::unexpected(TokenProblem::unknown);
  }
  // The token ends at the very second of its expiry: issued at 1000 with a lifetime of 3600, it
  // works at 4599 and is expired at 4600. Expired entries are kept, which lets them be told from
  // unknown ones.
  if (found->second.expires_at <= unix_now()) {
    return std::unexpected(TokenProblem::expired);
  }
  return accounts_.at(found->second.account_id);
}

void AuthStore::set_access_token_lifetime(std::chrono::seconds lifetime) {
  std::lock_guard lock(mutex_);
  lifetime_ = lifetime;
}

void AuthStore::set_email_confirmation(bool required) {
  std::lock_guard lock(mutex_);
  email_confirmation_ = required;
}

bool AuthStore::email_confirmation() const {
  std::lock_guard lock(mutex_);
  return email_confirmation_;
}

}  // namespace mirevast::testing::hosted
