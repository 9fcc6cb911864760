#pragma once
// The local leads of one organisation and account scope, best rated first.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"

namespace mirevast::networking {

struct LeadRecord {
  std::int64_t id = 0;
  std::int64_t organization_id = 0;
  std::string scope;
  std::string platform;
  std::string platform_user_id;
  std::string display_name;
  std::string status;
  std::int64_t ai_score = 0;
  std::optional<std::string> source_content_id;
  std::optional<std::string> first_contact_at;
  std::optional<std::string> last_contact_at;
  std::string created_at;
};

// Highest ai_score first, then the newest, then the lowest id; of one status when one is given.
std::expected<std::vector<LeadRecord>, db::DbError> load_leads(
    sqlite3* db, std::int64_t organization_id, std::string_view scope,
    std::optional<std::string_view> status = std::nullopt);

}  // namespace mirevast::networking
