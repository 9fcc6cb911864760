/*
 * Loads, saves and demands the id and secret of the user's app at a social platform. The id lives
 * in the settings database and the secret in the credential store, each under a name taken from
 * platform_texts, so one code path serves both platforms. The settings view tolerates missing
 * parts, whereas a sign-in gets either both values or an error naming what is absent.
 */
#include "domains/social/app_credentials.hpp"

#include "base/unicode_space.hpp"
#include "db/settings_store.hpp"
#include "domains/settings/credentials.hpp"
#include "domains/social/social_access.hpp"

namespace mirevast::social {

namespace {

SocialResult<std::string> stored_id(runtime::AppState& state, SocialPlatform platform) {
  MIREVAST_TRY(const auto value, with_database(state, [&](sqlite3* db) {
                 return db::get_setting(db, platform_texts(platform).id_setting);
               }));
  // A setting that was never written and one saved as empty both come back as the empty text,
  // which require_app_credentials treats as missing.
  return value.value_or("");
}

}  // namespace

SocialResult<AppSettings> load_app_settings(runtime::AppState& state, SocialPlatform platform) {
  MIREVAST_TRY(std::string id, stored_id(state, platform));
  bool has_secret = false;
  if (state.secrets) {
    auto secret =
        settings::load_provider_api_key(*state.secrets, platform_texts(platform).secret_name);
    // Needs both a successful read and a present entry; the read's error is dropped, so the
    // settings view can still show the id.
    has_secret = secret && secret->has_value();
  }
  return AppSettings{std::move(id), has_secret};
}

Json app_settings_json(SocialPlatform platform, const AppSettings& settings) {
  const char* id_key = platform == SocialPlatform::instagram ? "appId" : "clientKey";
  return Json{{id_key, settings.id}, {"hasClientSecret", settings.has_secret}};
}

SocialResult<void> save_app_credentials(runtime::AppState& state, SocialPlatform platform,
                                        std::string_view id,
                                        std::optional<platform::SecretText> secret) {
  const PlatformTexts& texts = platform_texts(platform);
  const std::string trimmed(base::trim_white_space(id));
  MIREVAST_TRY(with_database(
      state, [&](sqlite3* db) { return db::put_setting(db, texts.id_setting, trimmed); }));
  // Returning before secrets_of lets a change of the id alone succeed without a credential store.
  // The id is already written by now, so it stays saved even if storing the secret fails.
  if (!secret || base::is_blank(secret->view())) {
    return {};
  }
  MIREVAST_TRY(platform::SecretStore* const store, secrets_of(state));
  return from_result(settings::store_provider_api_key(*store, texts.secret_name, *secret));
}

SocialResult<AppCredentials> require_app_credentials(runtime::AppState& state,
                                                     SocialPlatform platform) {
  MIREVAST_TRY(std::string id, stored_id(state, platform));
  // The id is checked before the store is opened, so when both are missing the user is told about
  // the id first.
  if (id.empty()) {
    return std::unexpected(social_error(ErrorKind::missing_app_id, platform));
  }
  MIREVAST_TRY(platform::SecretStore* const store, secrets_of(state));
  MIREVAST_TRY(auto secret, from_result(settings::load_provider_api_key(
                                *store, platform_texts(platform).secret_name)));
  if (!secret) {
    return std::unexpected(social_error(ErrorKind::missing_secret, platform));
  }
  return AppCredentials{std::move(id), std::move(*secret)};
}

}  // namespace mirevast::social
