#pragma once
// Who may reach the serve-mode bridge: only a page of our own origin on the loopback address,
// holding this run's token. Decided on the request's head, before any body is read or any
// command runs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::shell {

enum class Verdict { allowed, malformed, unauthorized, forbidden };

// Every value a request gave for each header the guard decides on.
struct CallerHeaders {
  std::vector<std::string_view> host;
  std::vector<std::string_view> origin;
  std::vector<std::string_view> authorization;
};

class BridgeGuard {
 public:
  BridgeGuard(std::string token, std::uint16_t port);

  // One of these headers given twice is malformed: which copy counts would be a guess, and
  // another reader may guess otherwise. Host must be exactly our loopback address and port (no
  // other name, so a rebound DNS name never passes); an Origin, when sent, must be our own;
  // the token, where needed, "Bearer <token>", compared in constant time.
  Verdict check(const CallerHeaders& caller, bool needs_token) const;

  const std::string& token() const { return token_; }
  std::string address() const;

 private:
  Verdict check_origin(std::string_view host, std::optional<std::string_view> origin) const;
  Verdict check_token(std::string_view authorization) const;

  std::string token_;
  std::string host_;
  std::string origin_;
};

// 32 random bytes as 64 lowercase hexadecimal digits.
std::string random_token();

}  // namespace mirevast::shell
