#pragma once
// The two social platforms and everything in which their twin commands differ: the platform
// text of the rows and keys, the app's settings key and secret name, the texts the user reads,
// the audit actions and the OAuth scopes each sign-in asks for.

#include <string_view>

#include "domains/settings/credentials.hpp"

namespace mirevast::social {

enum class SocialPlatform { instagram, tiktok };

struct PlatformTexts {
  std::string_view name;            // "instagram": rows, keys, audit actions
  std::string_view id_setting;      // the app's id or client key
  std::string_view secret_name;     // the app's secret in the credential store
  std::string_view missing_app_id;  // the user's texts
  std::string_view missing_secret;
  std::string_view sign_in_timed_out;
  std::string_view refused_prefix;  // followed by the redirect's error value
  std::string_view missing_code;
  std::string_view no_connection;
  std::string_view connected_action;  // audit actions
  std::string_view disconnected_action;
  std::string_view oauth_scope;  // the requested scopes joined with ","
  settings::ConnectionPlatform key_platform;
};

const PlatformTexts& platform_texts(SocialPlatform platform);

inline constexpr std::string_view kSocialEntityType = "social_connection";

}  // namespace mirevast::social
