#pragma once
// A shop sign-in's new session becomes the signed-in one the way every sign-in's does: through
// the account-state check of the account sign-in, which stores it only for an account that is
// not blocked and whose state could be read.

#include <expected>

#include "cloud/hosted_settings.hpp"
#include "domains/cloud_account/account_sign_in.hpp"
#include "domains/shop_sign_in/exchange_answer.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::shop_sign_in {

// Expires `expiresIn` seconds from now, the sum held at the clock's edge; the account carries
// the answer's display name.
std::expected<cloud_account::SignedInAccount, cloud_account::CloudAccountError> store_shop_session(
    runtime::AppState& state, const cloud::CloudSettings& settings,
    SessionExchangeResponse response);

}  // namespace mirevast::shop_sign_in
