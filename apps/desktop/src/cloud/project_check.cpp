#include "cloud/project_check.hpp"

#include <array>
#include <string_view>

#include "base/try.hpp"
#include "db/settings_store.hpp"
#include "logging/logging.hpp"

namespace mirevast::cloud {

namespace {

constexpr std::string_view kTarget = "mirevast::cloud::project_check";

// Whether the stored value of the key is an address of the retired project (a missing key is
// not).
std::expected<bool, db::DbError> stores_retired_address(sqlite3* db, std::string_view key,
                                                        const CloudConfig& config) {
  MIREVAST_TRY(auto stored, db::get_setting(db, key));
  return stored && is_retired_cloud_project_url(*stored, config);
}

std::expected<bool, db::DbError> points_at_retired_project(sqlite3* db, const CloudConfig& config) {
  for (std::string_view key : {"cloud_supabase_url", "cloud_functions_base_url"}) {
    auto retired = stores_retired_address(db, key, config);
    if (!retired || *retired) {
      return retired;
    }
  }
  return false;
}

}  // namespace

std::expected<bool, db::DbError> check_cloud_project(db::Pool& pool, const CloudConfig& config) {
  MIREVAST_TRY(auto connection, pool.acquire());
  auto retired = points_at_retired_project(connection.get(), config);
  if (!retired || !*retired) {
    return retired;
  }
  const std::array<db::SettingRow, 3> built_in_rows{{
      {"cloud_supabase_url", config.base_url},
      {"cloud_supabase_anon_key", config.publishable_key},
      {"cloud_functions_base_url", config.functions_url},
  }};
  MIREVAST_TRY(db::put_settings(connection.get(), built_in_rows));
  logging::info(kTarget,
                "cloud project switched away from a retired project; stored session is void");
  return true;
}

}  // namespace mirevast::cloud
