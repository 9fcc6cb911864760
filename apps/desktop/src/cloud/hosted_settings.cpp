#include "cloud/hosted_settings.hpp"

#include "cloud/built_in_config.hpp"

namespace mirevast::cloud {

namespace {

constexpr std::size_t kProjectRefLength = 20;

std::string_view without_scheme(std::string_view url, bool& had_scheme) {
  for (std::string_view scheme : {std::string_view("https://"), std::string_view("http://")}) {
    if (url.starts_with(scheme)) {
      had_scheme = true;
      return url.substr(scheme.size());
    }
  }
  had_scheme = false;
  return url;
}

bool carries_platform_label(std::string_view remainder, std::string_view label) {
  const std::string dotted = std::string(label) + ".";
  return remainder.starts_with(dotted) || remainder.find("." + dotted) != std::string_view::npos;
}

CloudSettings built_in_settings(const CloudConfig& config) {
  return CloudSettings{true, config.base_url, config.publishable_key, config.functions_url};
}

}  // namespace

const CloudConfig& built_in_cloud_config() {
  static const CloudConfig config{built_in::kCloudUrl, built_in::kCloudPublishableKey,
                                  built_in::kCloudFunctionsUrl, built_in::kCloudDomainLabel,
                                  built_in::kRetiredCloudProjectRef};
  return config;
}

bool is_retired_cloud_project_url(std::string_view url, const CloudConfig& config) {
  // A build without a retired project (or with a malformed reference) has nothing to replace.
  if (config.retired_project_ref.size() != kProjectRefLength ||
      config.platform_domain_label.empty()) {
    return false;
  }
  bool had_scheme = false;
  std::string_view rest = without_scheme(url, had_scheme);
  if (!had_scheme) {
    return false;
  }
  std::string_view host = rest.substr(0, rest.find('/'));
  const std::size_t dot = host.find('.');
  if (dot == std::string_view::npos) {
    return false;
  }
  return carries_platform_label(host.substr(dot + 1), config.platform_domain_label) &&
         host.substr(0, dot) == config.retired_project_ref;
}

const base::RecordForm<CloudSettings>& cloud_settings_form() {
  using S = CloudSettings;
  static const base::RecordForm<S> form{
      "CloudSettings",
      {
          base::field("enabled", "cloud_enabled", &S::enabled, base::BoolForm{}),
          base::field("supabaseUrl", "cloud_supabase_url", &S::supabase_url, base::TextForm{}),
          base::field("supabaseAnonKey", "cloud_supabase_anon_key", &S::supabase_anon_key,
                      base::TextForm{}),
          base::field("functionsBaseUrl", "cloud_functions_base_url", &S::functions_base_url,
                      base::TextForm{}),
      }};
  return form;
}

std::expected<CloudSettings, db::DbError> load_cloud_settings(sqlite3* db,
                                                              const CloudConfig& config) {
  auto settings = db::load_record(db, cloud_settings_form(), built_in_settings(config));
  if (!settings) {
    return settings;
  }
  if (is_retired_cloud_project_url(settings->supabase_url, config) ||
      is_retired_cloud_project_url(settings->functions_base_url, config)) {
    return built_in_settings(config);  // a stored key of the retired project goes with it
  }
  settings->enabled = true;
  return settings;
}

std::expected<void, db::DbError> store_cloud_settings(sqlite3* db, const CloudSettings& settings) {
  CloudSettings always_on = settings;
  always_on.enabled = true;
  return db::store_record(db, cloud_settings_form(), always_on);
}

}  // namespace mirevast::cloud
