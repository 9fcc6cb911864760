#include "domains/social/refresh_account.hpp"

#include "domains/shopify/connection_status.hpp"
#include "domains/social/connect_account.hpp"
#include "domains/social/social_access.hpp"
#include "domains/social/social_connections.hpp"
#include "domains/social/social_store.hpp"

namespace mirevast::social {

namespace {

SocialResult<SocialAccountView> checked_profile(runtime::AppState& state, SocialPlatform platform,
                                                const platform::SecretText& token,
                                                const SocialConnection& row) {
  MIREVAST_TRY(SocialAccountView view,
               read_platform_profile(state, platform, token, row.account_id));
  if (view.account_id != row.account_id) {
    return std::unexpected(api_error(200, std::string(kOtherAccountAnswered)));
  }
  return view;
}

// The tag and the status it leaves; a failure to write them answers the database's text.
SocialError record_failure(runtime::AppState& state, std::string_view scope,
                           std::string_view platform, const SocialConnection& row,
                           SocialError error) {
  const std::string_view tag = social_error_code(error);
  const std::string_view status =
      tag == "token_expired" || tag == "permission_error"
          ? tag
          : shopify::connection_status_text(shopify::parse_connection_status(row.status));
  auto written = with_database(state, [&](sqlite3* db) {
    return set_social_connection_error(db, scope, platform, status, tag);
  });
  return written ? std::move(error) : std::move(written).error();
}

}  // namespace

SocialResult<SocialAccountView> refresh_account(runtime::AppState& state, SocialPlatform platform) {
  const std::string_view name = platform_texts(platform).name;
  MIREVAST_TRY(const std::string scope, account_scope(state));
  MIREVAST_TRY(const auto row, with_database(state, [&](sqlite3* db) {
                 return load_social_connection(db, scope, name);
               }));
  if (!row) {
    return std::unexpected(social_error(ErrorKind::no_connection, platform));
  }
  MIREVAST_TRY(auto token, load_social_token(state, scope, platform, *row));
  if (!token) {
    MIREVAST_TRY(with_database(state, [&](sqlite3* db) {
      return set_social_connection_status(db, scope, name, "reconnect_required");
    }));
    return std::unexpected(social_error(ErrorKind::no_token, platform));
  }
  auto view = checked_profile(state, platform, *token, *row);
  token.reset();
  if (!view) {
    if (!is_client_error(view.error())) {
      return std::unexpected(std::move(view).error());
    }
    return std::unexpected(record_failure(state, scope, name, *row, std::move(view).error()));
  }
  const ConnectionFields fields{view->account_id, stored_account_name(platform, *view),
                                view->avatar_url, view->follower_count,
                                "connected",      row->scope};
  MIREVAST_TRY(with_database(
      state, [&](sqlite3* db) { return upsert_social_connection(db, scope, name, fields); }));
  return std::move(*view);
}

}  // namespace mirevast::social
