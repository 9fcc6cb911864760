#pragma once
// How the hosted side of the shop sign-in is set up, as its status function reports it:
// {"storeDomain" (text or null), "customerAccountApiConfigured", "adminApiConfigured"}. The
// values are passed on as read, other members dropped.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "domains/cloud_account/cloud_account_error.hpp"

namespace mirevast::shop_sign_in {

struct ShopifyAuthStatus {
  std::optional<std::string> store_domain;
  bool customer_account_api_configured = false;
  bool admin_api_configured = false;
};

// Below 400 the body must be the record; from 400 on the body is the refusal, unread.
std::expected<ShopifyAuthStatus, cloud_account::CloudAccountError> read_auth_status_answer(
    int status, std::string_view body);

// The members in the order above, "storeDomain" always written.
Json auth_status_json(const ShopifyAuthStatus& status);

}  // namespace mirevast::shop_sign_in
