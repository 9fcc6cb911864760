#pragma once
// The requests to the hosted shop sign-in functions under the functions address, with the
// publishable key as "apikey". Nothing is sent while the address or the key is blank
// (`not_configured`); a request that is not sent or not answered is `unreachable`. Every status
// comes back as an answer for the readers of the callers.

#include <expected>
#include <string_view>

#include "cloud/hosted_request.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/cloud_account/cloud_account_error.hpp"

namespace mirevast::shop_sign_in {

using ShopAnswer = std::expected<cloud::HostedAnswer, cloud_account::CloudAccountError>;

// POST "/shopify-customer-auth-start" with {"state"}: the function carries the state into the
// return link of the transaction it opens.
ShopAnswer request_auth_start(const cloud::CloudSettings& settings, std::string_view state);

// POST "/shopify-customer-password-login" with {"email", "password"}.
ShopAnswer request_password_login(const cloud::CloudSettings& settings, std::string_view email,
                                  std::string_view password);

// POST "/shopify-customer-session-exchange" with {"ticket"}.
ShopAnswer request_session_exchange(const cloud::CloudSettings& settings, std::string_view ticket);

// GET "/shopify-customer-auth-status", without a body or a bearer token.
ShopAnswer fetch_shopify_auth_status(const cloud::CloudSettings& settings);

}  // namespace mirevast::shop_sign_in
