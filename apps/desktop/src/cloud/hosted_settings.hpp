#pragma once
// The hosted backend's connection: its project address, publishable client key (a public key,
// configuration rather than a secret) and functions address. Built-in values fill what is not
// stored, and an address of the retired project is never used: every load replaces all three
// with the built-in ones. The connection is always on.

#include <sqlite3.h>

#include <expected>
#include <string>
#include <string_view>

#include "base/record_form.hpp"
#include "db/db_error.hpp"
#include "db/settings_store.hpp"

namespace mirevast::cloud {

struct CloudSettings {
  bool enabled = true;
  std::string supabase_url;
  std::string supabase_anon_key;
  std::string functions_base_url;

  bool operator==(const CloudSettings&) const = default;
};

// The deployment's values, fixed when the program is built.
struct CloudConfig {
  std::string base_url;
  std::string publishable_key;
  std::string functions_url;
  std::string platform_domain_label;  // the label every project host carries further right
  std::string retired_project_ref;    // first host label of the retired project; 20 characters
};

const CloudConfig& built_in_cloud_config();

// True when the address is on the platform and its first host label is the retired project's.
// The scheme must be written "https://" or "http://"; no trimming.
bool is_retired_cloud_project_url(std::string_view url,
                                  const CloudConfig& config = built_in_cloud_config());

// {"enabled", "supabaseUrl", "supabaseAnonKey", "functionsBaseUrl"}, all required on input.
const base::RecordForm<CloudSettings>& cloud_settings_form();

std::expected<CloudSettings, db::DbError> load_cloud_settings(
    sqlite3* db, const CloudConfig& config = built_in_cloud_config());
// Stores "true" for cloud_enabled whatever `enabled` holds; the texts exactly as given.
std::expected<void, db::DbError> store_cloud_settings(sqlite3* db, const CloudSettings& settings);

}  // namespace mirevast::cloud
