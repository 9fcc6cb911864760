#pragma once
// The signed-in state of the cloud account: the access and refresh tokens of the backend's
// authentication service, when the access token stops being valid, and whose account it is.
// The tokens are secrets: they live in SecretText and leave it only for a request header or
// the credential store.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/secret_text.hpp"

namespace mirevast::cloud {

struct CloudSession {
  platform::SecretText access_token;
  platform::SecretText refresh_token;
  std::int64_t expires_at = 0;  // Unix seconds, UTC
  std::string user_id;
  std::string email;  // may be empty
};

// Whole seconds since 1970-01-01 UTC: the clock of every session expiry.
std::int64_t unix_now();

// The expiry of a token issued at `now` with `lifetime` seconds; a lifetime beyond the clock's
// range ends at its edge rather than wrapping around.
std::int64_t expiry_after(std::int64_t now, std::int64_t lifetime);

// The stored form: one compact JSON object {"access_token", "refresh_token", "expires_at",
// "user_id", "email"}, members in this order.
platform::SecretText session_text(const CloudSession& session);

// All five members required with their types (null is none of them); others ignored. None for
// any other text.
std::optional<CloudSession> read_session_text(std::string_view text);

}  // namespace mirevast::cloud
