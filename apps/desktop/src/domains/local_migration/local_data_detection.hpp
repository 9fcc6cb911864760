#pragma once
// Which local data a move into the cloud account would concern: a count or a yes/no for each of
// the six kinds, from the same reads the move makes. Reads only the local database.

#include <cstdint>

#include "base/json.hpp"
#include "db/pool.hpp"
#include "domains/local_migration/local_reads.hpp"

namespace mirevast::local_migration {

struct LocalDataDetection {
  std::int64_t confirmed_memory_count = 0;
  bool has_communication_profile = false;
  bool has_shop_connection = false;
  std::int64_t customer_subscription_count = 0;
  std::int64_t payout_count = 0;
  std::int64_t lead_count = 0;
};

// The reads one after another in the move's order; the first that fails ends it.
MigrationResult<LocalDataDetection> detect_local_data(db::Pool& pool);

// {"confirmedMemoryCount", "hasCommunicationProfile", "hasShopConnection",
//  "customerSubscriptionCount", "payoutCount", "leadCount"}, in this order.
Json local_data_detection_json(const LocalDataDetection& detection);

}  // namespace mirevast::local_migration
