#pragma once
// Signing out also ends a shop customer's session at the hosted shop sign-in function, with the
// cloud access token as the bearer. Best effort: whatever the function answers, or whether it
// answers at all, the sign-out goes on.

#include <string_view>

#include "cloud/hosted_settings.hpp"

namespace mirevast::cloud_account {

// POST "<functions address>/shopify-customer-session-revoke" without a body; nothing is sent
// when the functions address or the publishable key is blank.
void revoke_shop_session(const cloud::CloudSettings& settings, std::string_view access_token);

}  // namespace mirevast::cloud_account
