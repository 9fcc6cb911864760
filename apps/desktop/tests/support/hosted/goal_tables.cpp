/*
 * Adds the goals table to the backend's database, leaving an existing one untouched.
 */
#include "support/hosted/goal_tables.hpp"

#include <string_view>

#include "support/hosted/hosted_backend.hpp"

namespace mirevast::testing {

namespace {

// SQLite has no gen_random_uuid() of its own, so the connection must provide it. The creation time
// is UTC text with milliseconds, which sorts in time order.
constexpr std::string_view kGoalSchema = R"sql(
CREATE TABLE IF NOT EXISTS business_goals (
  id TEXT PRIMARY KEY DEFAULT (gen_random_uuid()),
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  title TEXT NOT NULL,
  description TEXT,
  target_metric TEXT,
  target_value REAL,
  current_value REAL DEFAULT 0,
  deadline TEXT,
  status TEXT NOT NULL DEFAULT 'active',
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
)sql";

}  // namespace

void create_goal_tables(HostedBackend& backend) {
  backend.execute(kGoalSchema);
}

}  // namespace mirevast::testing
