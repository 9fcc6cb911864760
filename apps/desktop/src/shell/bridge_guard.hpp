#pragma once
// Who may reach the serve-mode bridge: only a page of our own origin on the loopback address,
// holding this run's token. Checked before any command runs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirevast::shell {

enum class Verdict { allowed, unauthorized, forbidden };

class BridgeGuard {
 public:
  BridgeGuard(std::string token, std::uint16_t port);

  // Host must be exactly our loopback address and port (no other name, so a rebound DNS name
  // never passes); an Origin, when sent, must be our own.
  Verdict check_origin(std::string_view host, std::optional<std::string_view> origin) const;
  // "Bearer <token>", compared in constant time.
  Verdict check_token(std::string_view authorization) const;

  const std::string& token() const { return token_; }
  std::string address() const;

 private:
  std::string token_;
  std::string host_;
  std::string origin_;
};

// 32 random bytes as 64 lowercase hexadecimal digits.
std::string random_token();

}  // namespace mirevast::shell
