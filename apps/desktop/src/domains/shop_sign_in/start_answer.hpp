#pragma once
// The answer of the start function: {"ok", "reason", "loginUrl", "transactionId"}, the three
// texts optional and null counting as absent. A member given twice or text after the object
// makes it unreadable.

#include <expected>
#include <string>
#include <string_view>

#include "domains/cloud_account/cloud_account_error.hpp"

namespace mirevast::shop_sign_in {

struct LoginStart {
  std::string login_url;  // the store's customer login page
  std::string transaction_id;
};

// 503 is `auth_provider_not_configured` whatever the body says.
std::expected<LoginStart, cloud_account::CloudAccountError> read_auth_start_answer(
    int status, std::string_view body);

}  // namespace mirevast::shop_sign_in
