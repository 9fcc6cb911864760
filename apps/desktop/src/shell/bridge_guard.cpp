/*
 * Fixes the expected Host and Origin strings once, from the port, and compares a request's headers
 * with them as whole strings. Repeated headers are ruled out first, then Host and Origin are
 * checked, then the token; the first failure is the verdict.
 */
#include "shell/bridge_guard.hpp"

#include <stdexcept>

#include <fmt/format.h>
#include <openssl/crypto.h>

#include "base/random_token.hpp"

namespace mirevast::shell {

BridgeGuard::BridgeGuard(std::string token, std::uint16_t port)
    : token_(std::move(token)),
      host_(fmt::format("127.0.0.1:{}", port)),
      origin_(fmt::format("http://127.0.0.1:{}", port)) {}

Verdict BridgeGuard::check(const CallerHeaders& caller, bool needs_token) const {
  if (caller.host.size() > 1 || caller.origin.size() > 1 || caller.authorization.size() > 1) {
    return Verdict::malformed;
  }
  std::optional<std::string_view> origin;
  if (!caller.origin.empty()) {
    origin = caller.origin.front();
  }
  // A missing Host becomes "", which never equals host_ and so is forbidden, while a missing
  // Origin stays nullopt and passes.
  Verdict verdict = check_origin(caller.host.empty() ? "" : caller.host.front(), origin);
  if (verdict == Verdict::allowed && needs_token) {
    verdict = check_token(caller.authorization.empty() ? "" : caller.authorization.front());
  }
  return verdict;
}

Verdict BridgeGuard::check_origin(std::string_view host,
                                  std::optional<std::string_view> origin) const {
  if (host != host_) {
    return Verdict::forbidden;
  }
  if (origin && *origin != origin_) {
    return Verdict::forbidden;
  }
  return Verdict::allowed;
}

Verdict BridgeGuard::check_token(std::string_view authorization) const {
  constexpr std::string_view kScheme = "Bearer ";
  if (!authorization.starts_with(kScheme)) {
    return Verdict::unauthorized;
  }
  std::string_view given = authorization.substr(kScheme.size());
  // The lengths must match first, since CRYPTO_memcmp reads token_.size() bytes from both sides.
  if (given.size() != token_.size() ||
      CRYPTO_memcmp(given.data(), token_.data(), token_.size()) != 0) {
    return Verdict::unauthorized;
  }
  return Verdict::allowed;
}

std::string BridgeGuard::address() const {
  // Browsers keep what follows '#' to themselves, so opening this address sends no token in the
  // request line.
  return fmt::format("http://{}/#token={}", host_, token_);
}

std::string random_token() {
  auto token = base::random_hex_token(32);
  if (!token) {
    // Throws rather than hand back an empty token, which a bare "Bearer " would match.
    throw std::runtime_error("no random source for the bridge token");
  }
  return std::move(*token);
}

}  // namespace mirevast::shell
