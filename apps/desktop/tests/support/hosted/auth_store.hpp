#pragma once
// The accounts and tokens of the authentication service. Access tokens are opaque random
// texts with a lifetime; refresh tokens are used once and replaced by the refresh; signing out
// ends sessions, and with them every token issued for them.

#include <chrono>
#include <cstdint>
#include <expected>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace mirevast::testing::hosted {

struct Account {
  std::string id;
  std::string email;  // lower-case, as the service keeps addresses
  std::string password;
  bool email_confirmed = true;
  std::string created_at;  // RFC 3339
};

struct IssuedSession {
  std::string access_token;
  std::string refresh_token;
  std::int64_t expires_in = 0;
  std::int64_t expires_at = 0;  // Unix seconds
  Account account;
};

enum class AuthRefusal {
  wrong_credentials,
  email_not_confirmed,
  email_taken,
  refresh_token_unknown,
  refresh_token_used,
};

enum class TokenProblem { unknown, expired };

class AuthStore {
 public:
  // An empty id or creation time is filled in.
  std::expected<Account, AuthRefusal> add(Account account);
  bool confirm_email(std::string_view email);

  std::expected<IssuedSession, AuthRefusal> sign_in(std::string_view email,
                                                    std::string_view password);
  std::expected<IssuedSession, AuthRefusal> refresh(std::string_view refresh_token);
  // A new session for a known address, as a sign-in gives it.
  std::optional<IssuedSession> issue(std::string_view email);
  // Ends the token's session, or every session of its account. False for a token that is
  // unknown or expired.
  bool sign_out(std::string_view access_token, bool every_session);

  std::expected<Account, TokenProblem> account_for(std::string_view access_token) const;

  void set_access_token_lifetime(std::chrono::seconds lifetime);
  void set_email_confirmation(bool required);
  bool email_confirmation() const;

 private:
  struct AccessGrant {
    std::string account_id;
    std::string session_id;
    std::int64_t expires_at = 0;
  };
  struct RefreshGrant {
    std::string account_id;
    std::string session_id;
    bool used = false;
  };

  const Account* find_by_email(std::string_view email) const;
  IssuedSession issue_locked(const Account& account, const std::string& session_id);
  std::optional<AccessGrant> live_grant(std::string_view access_token) const;

  mutable std::mutex mutex_;
  std::map<std::string, Account, std::less<>> accounts_;  // by id
  std::map<std::string, AccessGrant, std::less<>> access_;
  std::map<std::string, RefreshGrant, std::less<>> refresh_;
  std::chrono::seconds lifetime_{3600};
  bool email_confirmation_ = false;
};

}  // namespace mirevast::testing::hosted
