#include "domains/social/social_commands.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/cloud_call.hpp"
#include "commands/secret_args.hpp"
#include "domains/social/app_credentials.hpp"
#include "domains/social/connect_account.hpp"
#include "domains/social/disconnect_account.hpp"
#include "domains/social/refresh_account.hpp"
#include "domains/social/social_access.hpp"
#include "domains/social/social_cloud.hpp"
#include "domains/social/social_connections.hpp"
#include "domains/social/social_error_commands.hpp"
#include "domains/social/social_store.hpp"

namespace mirevast::social {

namespace {

constexpr auto kOwner = commands::Subsystem::social;

using PlatformHandler = std::function<commands::Outcome(commands::Call&, SocialPlatform)>;

commands::Outcome connect_command(commands::Call& call, SocialPlatform platform) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const SocialAccountView view, connect_account(*state, platform));
  return social_account_json(view);
}

commands::Outcome refresh_command(commands::Call& call, SocialPlatform platform) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const SocialAccountView view, refresh_account(*state, platform));
  return social_account_json(view);
}

commands::Outcome disconnect_command(commands::Call& call, SocialPlatform platform) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(disconnect_account(*state, platform));
  return Json(nullptr);
}

commands::Outcome connection_command(commands::Call& call, SocialPlatform platform) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const std::string scope, account_scope(*state));
  MIREVAST_TRY(auto row, with_database(*state, [&](sqlite3* db) {
                 return load_social_connection(db, scope, platform_texts(platform).name);
               }));
  if (!row) {
    return Json(nullptr);
  }
  MIREVAST_TRY(const auto reconciled,
               reconcile_connection_status(*state, scope, platform, std::move(*row)));
  return social_connection_json(reconciled);
}

commands::Outcome settings_command(commands::Call& call, SocialPlatform platform) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const AppSettings settings, load_app_settings(*state, platform));
  return app_settings_json(platform, settings);
}

commands::Outcome save_credentials_command(commands::Call& call, SocialPlatform platform) {
  // Out of the arguments first, so that no refusal below leaves the secret behind in the call.
  MIREVAST_TRY(auto secret, commands::take_optional_secret_text(call, "clientSecret"));
  MIREVAST_TRY(
      const std::string id,
      commands::required_text(call, platform == SocialPlatform::instagram ? "appId" : "clientKey"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(save_app_credentials(*state, platform, id, std::move(secret)));
  return Json(nullptr);
}

// Signed out or with the cloud off there is no copy to show.
commands::Outcome get_cloud_connection_command(commands::Call& call) {
  MIREVAST_TRY(const std::string platform, commands::required_text(call, "platform"));
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud_if_enabled(call));
  if (!cloud) {
    return Json(nullptr);
  }
  MIREVAST_TRY(const auto row, fetch_cloud_social_connection(
                                   cloud->settings, cloud->session.access_token.view(), platform));
  return row ? networking::cloud_social_connection_json(*row) : Json(nullptr);
}

commands::Outcome sync_to_cloud_command(commands::Call& call) {
  CloudSocialCopy copy;
  MIREVAST_TRY(copy.platform, commands::required_text(call, "platform"));
  MIREVAST_TRY(copy.account_id, commands::required_text(call, "accountId"));
  MIREVAST_TRY(copy.account_name, commands::optional_text(call, "accountName"));
  MIREVAST_TRY(copy.account_avatar_url, commands::optional_text(call, "accountAvatarUrl"));
  MIREVAST_TRY(copy.follower_count, commands::optional_int(call, "followerCount"));
  MIREVAST_TRY(copy.scope, commands::required_text(call, "scope"));
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud(call));
  MIREVAST_TRY(const auto row, sync_cloud_social_connection(
                                   cloud.settings, cloud.session.access_token.view(), copy));
  return networking::cloud_social_connection_json(row);
}

commands::Outcome disconnect_cloud_command(commands::Call& call) {
  MIREVAST_TRY(const std::string platform, commands::required_text(call, "platform"));
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud(call));
  MIREVAST_TRY(disconnect_cloud_social_connection(cloud.settings, cloud.session.access_token.view(),
                                                  platform));
  return Json(nullptr);
}

// The names are literals, which the registry keeps as views.
void add_twins(commands::CommandRegistry& registry, std::string_view instagram_name,
               std::string_view tiktok_name, const PlatformHandler& handler) {
  registry.add(
      {instagram_name, commands::Kind::async, kOwner, false,
       [handler](commands::Call& call) { return handler(call, SocialPlatform::instagram); }});
  registry.add({tiktok_name, commands::Kind::async, kOwner, false,
                [handler](commands::Call& call) { return handler(call, SocialPlatform::tiktok); }});
}

}  // namespace

void register_social_commands(commands::CommandRegistry& registry) {
  add_twins(registry, "connect_instagram", "connect_tiktok", connect_command);
  add_twins(registry, "refresh_instagram_account", "refresh_tiktok_account", refresh_command);
  add_twins(registry, "disconnect_instagram", "disconnect_tiktok", disconnect_command);
  add_twins(registry, "get_instagram_connection", "get_tiktok_connection", connection_command);
  add_twins(registry, "get_instagram_settings", "get_tiktok_settings", settings_command);
  add_twins(registry, "save_instagram_credentials", "save_tiktok_credentials",
            save_credentials_command);
  registry.add({"get_cloud_social_connection", commands::Kind::async, kOwner, false,
                get_cloud_connection_command});
  registry.add({"sync_social_connection_to_cloud", commands::Kind::async, kOwner, false,
                sync_to_cloud_command});
  registry.add(
      {"disconnect_cloud_social", commands::Kind::async, kOwner, false, disconnect_cloud_command});
}

}  // namespace mirevast::social
