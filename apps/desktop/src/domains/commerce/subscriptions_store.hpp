#pragma once
// The local subscriptions of the user's own customers, of one organisation and account scope,
// whatever their status: listed, created, their status changed, removed, and the active ones'
// amounts for the monthly sum. A change or removal that matches no row of the account is
// row-not-found and changes nothing.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "db/db_error.hpp"
#include "domains/commerce/monthly_revenue.hpp"
#include "domains/commerce/subscription_input.hpp"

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

// One statement that answers the row it made, so a failed read-back cannot leave a row behind
// that a retry would make twice. Status "active", source "manual".
std::expected<SubscriptionRecord, db::DbError> insert_subscription(
    sqlite3* db, const CreateSubscriptionInput& input, std::string_view scope);

std::expected<void, db::DbError> update_subscription_status(sqlite3* db, std::int64_t id,
                                                            std::string_view status,
                                                            std::string_view scope);

std::expected<void, db::DbError> remove_subscription(sqlite3* db, std::int64_t id,
                                                     std::string_view scope);

// The rows whose status is exactly "active".
std::expected<std::vector<RecurringAmount>, db::DbError> load_active_amounts(
    sqlite3* db, std::string_view scope);

// The twelve keys "id" … "createdAt"; no e-mail is null. The scope stays inside.
Json subscription_json(const SubscriptionRecord& record);

}  // namespace mirevast::commerce
