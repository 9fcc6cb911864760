#pragma once
// The local subscriptions of the user's own customers, of one organisation and account scope,
// whatever their status.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"

namespace mirevast::commerce {

struct SubscriptionRecord {
  std::int64_t id = 0;
  std::int64_t organization_id = 0;
  std::string scope;
  std::string customer_name;
  std::optional<std::string> customer_email;
  std::string plan_name;
  std::int64_t amount_cents = 0;
  std::string currency;
  std::string interval;
  std::string status;
  std::string source;
  std::string started_at;
  std::string created_at;
};

// Latest start first; of one start date, the higher id first.
std::expected<std::vector<SubscriptionRecord>, db::DbError> load_subscriptions(
    sqlite3* db, std::int64_t organization_id, std::string_view scope);

}  // namespace mirevast::commerce
