/*
 * Runs the whole connection of an Instagram or TikTok account, from the stored app credentials
 * through the browser sign-in and code exchange to the saved connection and its audit entry. The
 * platform picks the client functions at each step, while the order of steps is the same for both.
 * The account scope read at the start is compared with later readings, because the user can change
 * accounts while the browser or the network is busy. A failing step before the save returns its
 * error at once, so no connection row is written for it.
 */
#include "domains/social/connect_account.hpp"

#include "domains/audit/audit_log.hpp"
#include "domains/social/app_credentials.hpp"
#include "domains/social/meta_client.hpp"
#include "domains/social/platform_bases.hpp"
#include "domains/social/social_access.hpp"
#include "domains/social/social_connections.hpp"
#include "domains/social/tiktok_client.hpp"
#include "runtime/app_state.hpp"
#include "runtime/browser_sign_in.hpp"

namespace mirevast::social {

namespace {

std::string authorize_address(const PlatformBases& bases, SocialPlatform platform,
                              std::string_view client_id, std::string_view redirect_uri,
                              std::string_view state) {
  return platform == SocialPlatform::instagram
             ? meta_authorize_url(bases.meta_web, client_id, redirect_uri, state)
             : tiktok_authorize_url(bases.tiktok_web, client_id, redirect_uri, state);
}

SocialResult<platform::SecretText> exchange_code(const PlatformBases& bases,
                                                 SocialPlatform platform, const AppCredentials& app,
                                                 const runtime::SignInReturn& sign_in) {
  // The redirect address comes from the finished sign-in, not from a constant, since OAuth expects
  // the exchange to repeat the address used for the authorization.
  return platform == SocialPlatform::instagram
             ? exchange_meta_code(bases.meta_graph, app.id, app.secret, sign_in.redirect_uri,
                                  sign_in.code)
             : exchange_tiktok_code(bases.tiktok_api, app.id, app.secret, sign_in.redirect_uri,
                                    sign_in.code);
}

// Compares two readings of the account scope; the platform serves only to build the error.
SocialResult<void> same_account(std::string_view at_start, std::string_view now,
                                SocialPlatform platform) {
  if (at_start != now) {
    return std::unexpected(social_error(ErrorKind::account_switched, platform));
  }
  return {};
}

}  // namespace

std::optional<std::string> stored_account_name(SocialPlatform platform,
                                               const SocialAccountView& view) {
  // For TikTok the display name is returned even when it is absent, so its user name is never
  // stored in its place. An Instagram account with no display name and the user name "shop1" is
  // stored as "shop1".
  if (view.display_name || platform == SocialPlatform::tiktok) {
    return view.display_name;
  }
  return view.username;
}

// Serves a token that is already held. The Instagram id is ignored for TikTok; connect_account
// looks the Instagram account up instead, as it has no id yet.
SocialResult<SocialAccountView> read_platform_profile(runtime::AppState& state,
                                                      SocialPlatform platform,
                                                      const platform::SecretText& token,
                                                      std::string_view instagram_id) {
  const PlatformBases bases = platform_bases(state.runtime_mode);
  return platform == SocialPlatform::instagram
             ? fetch_instagram_profile(bases.meta_graph, token, instagram_id)
             : fetch_tiktok_profile(bases.tiktok_api, token);
}

SocialResult<SocialAccountView> connect_account(runtime::AppState& state, SocialPlatform platform) {
  const PlatformTexts& texts = platform_texts(platform);
  MIREVAST_TRY(const std::string scope_at_start, account_scope(state));
  // Loaded before the browser opens, so a missing id or secret is reported without sending the
  // user through a sign-in that could not be completed.
  MIREVAST_TRY(const AppCredentials app, require_app_credentials(state, platform));
  const PlatformBases bases = platform_bases(state.runtime_mode);
  auto sign_in = runtime::run_browser_sign_in(
      state, texts.name, [&](std::string_view redirect_uri, std::string_view value) {
        return authorize_address(bases, platform, app.id, redirect_uri, value);
      });
  if (!sign_in) {
    return std::unexpected(social_error(std::move(sign_in).error(), platform));
  }
  MIREVAST_TRY(const std::string scope_after_sign_in, account_scope(state));
  // Checked before the exchange, so after a switch of accounts the code is not spent on a token
  // that could not be stored.
  MIREVAST_TRY(same_account(scope_at_start, scope_after_sign_in, platform));
  MIREVAST_TRY(platform::SecretText token, exchange_code(bases, platform, app, *sign_in));
  MIREVAST_TRY(SocialAccountView view, platform == SocialPlatform::instagram
                                           ? find_instagram_account(bases.meta_graph, token)
                                           : fetch_tiktok_profile(bases.tiktok_api, token));
  // Read again because the exchange and the profile request take time in which the account can
  // change. The save receives this reading together with the first one.
  MIREVAST_TRY(const std::string scope_now, account_scope(state));
  // The view is copied in rather than moved, as it is also the function's result.
  const NewConnection connection{platform, view, stored_account_name(platform, view),
                                 texts.oauth_scope};
  MIREVAST_TRY(const SocialConnection stored,
               save_social_connection_checked(state, scope_at_start, scope_now, connection,
                                              std::move(token)));
  // Runs only after the save has succeeded, because it needs the stored row's id, and it is filed
  // under the same scope the connection was saved for.
  audit::audit_committed_write(*state.pool, scope_at_start, texts.connected_action,
                               kSocialEntityType, stored.id, std::nullopt);
  return view;
}

}  // namespace mirevast::social
