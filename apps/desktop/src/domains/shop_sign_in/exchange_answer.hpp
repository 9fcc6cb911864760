#pragma once
// The two answers of the shop functions that carry a new session (the password sign-in and the
// ticket exchange): {"ok", "reason", and beside them "accessToken", "refreshToken",
// "expiresIn", "userId", "email", "displayName"}. The session members count only all together;
// a body without them still reads, and then says why it brought none.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "domains/cloud_account/cloud_account_error.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::shop_sign_in {

struct SessionExchangeResponse {
  platform::SecretText access_token;
  platform::SecretText refresh_token;
  std::int64_t expires_in = 0;  // seconds
  std::string user_id;
  std::string email;
  std::optional<std::string> display_name;
};

// 401 is `invalid_credentials`, 503 `auth_provider_not_configured`, before the body is read.
std::expected<SessionExchangeResponse, cloud_account::CloudAccountError> read_password_login_answer(
    int status, std::string_view body);

// 401 is `invalid_or_expired_ticket`; a 503 goes by its body like any other status.
std::expected<SessionExchangeResponse, cloud_account::CloudAccountError>
read_ticket_exchange_answer(int status, std::string_view body);

}  // namespace mirevast::shop_sign_in
