#pragma once
// The one local organisation row (id 1) that every business row's organization_id holds. It
// carries the business's display name and time zone and never tells accounts apart.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "db/db_error.hpp"

namespace mirevast::account {

struct Organization {
  std::int64_t id = 0;
  std::string name;
  std::string timezone;
  std::string created_at;
};

// {"id", "name", "timezone", "createdAt"}, in that order.
Json organization_json(const Organization& organization);

// A missing row is a row_not_found error.
std::expected<Organization, db::DbError> get_organization(sqlite3* db);

// Sets the name and answers the row as read back. Refusing an empty name is the caller's rule.
std::expected<Organization, db::DbError> rename_organization(sqlite3* db, std::string_view name);

}  // namespace mirevast::account
