/*
 * Builds a cloud session from the exchange answer and has the account sign-in finish it. If that
 * fails, its error is returned and the display name is dropped with the answer.
 */
#include "domains/shop_sign_in/shop_session.hpp"

#include "base/try.hpp"

namespace mirevast::shop_sign_in {

std::expected<cloud_account::SignedInAccount, cloud_account::CloudAccountError> store_shop_session(
    runtime::AppState& state, const cloud::CloudSettings& settings,
    SessionExchangeResponse response) {
  cloud::CloudSession session;
  session.access_token = std::move(response.access_token);
  session.refresh_token = std::move(response.refresh_token);
  // The answer gives a duration but the session keeps a point in time, so it is counted from now.
  session.expires_at = cloud::expiry_after(cloud::unix_now(), response.expires_in);
  session.user_id = std::move(response.user_id);
  session.email = std::move(response.email);
  MIREVAST_TRY(auto account,
               cloud_account::finish_account_sign_in(state, settings, std::move(session)));
  account.display_name = std::move(response.display_name);
  return account;
}

}  // namespace mirevast::shop_sign_in
