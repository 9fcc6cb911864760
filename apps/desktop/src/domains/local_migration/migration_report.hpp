#pragma once
// What a move into the cloud account did, kind by kind: for each counted kind, migrated plus
// skipped plus failed is the number of local rows its step read (for memories: the confirmed
// ones). Filled as the run goes and answered at its end.

#include <cstdint>

#include "base/json.hpp"

namespace mirevast::local_migration {

struct MigrationReport {
  std::int64_t memories_migrated = 0;
  std::int64_t memories_failed = 0;
  bool communication_profile_migrated = false;
  bool shop_connection_migrated = false;
  std::int64_t customer_subscriptions_migrated = 0;
  std::int64_t customer_subscriptions_skipped_duplicate = 0;
  std::int64_t customer_subscriptions_failed = 0;
  std::int64_t payouts_migrated = 0;
  std::int64_t payouts_skipped_duplicate = 0;
  std::int64_t payouts_failed = 0;
  std::int64_t leads_migrated = 0;
  std::int64_t leads_failed = 0;
};

// The members in camelCase, in the order above.
Json migration_report_json(const MigrationReport& report);

}  // namespace mirevast::local_migration
