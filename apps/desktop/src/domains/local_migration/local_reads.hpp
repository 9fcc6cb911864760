#pragma once
// The local data a move concerns, read with the stores' own queries: the rows of the scope
// "local", and in the business tables those of the one local organisation (id 1) as well. The
// detection counts what these return and the move sends it, so both agree on what is local.
// Each read borrows a pool connection for its one statement.

#include <cstdint>
#include <optional>
#include <vector>

#include "db/pool.hpp"
#include "domains/commerce/subscriptions_store.hpp"
#include "domains/local_migration/local_migration_error.hpp"
#include "domains/memory/communication_profile_store.hpp"
#include "domains/memory/memory_store.hpp"
#include "domains/networking/networking_store.hpp"
#include "domains/payouts/payouts_store.hpp"
#include "domains/shopify/shopify_connection_store.hpp"

namespace mirevast::local_migration {

// The organisation row the schema creates for data kept without a cloud account.
inline constexpr std::int64_t kLocalOrganization = 1;

// Every type; "pending" and "rejected" rows stay behind. Newest first.
MigrationResult<std::vector<memory::MemoryRecord>> local_confirmed_memories(db::Pool& pool);
MigrationResult<memory::CommunicationProfile> local_communication_profile(db::Pool& pool);
// The newest, when there are several.
MigrationResult<std::optional<shopify::ShopifyConnection>> local_shop_connection(db::Pool& pool);
MigrationResult<std::vector<commerce::SubscriptionRecord>> local_subscriptions(db::Pool& pool);
MigrationResult<std::vector<payouts::PayoutRecord>> local_payouts(db::Pool& pool);
MigrationResult<std::vector<networking::LeadRecord>> local_leads(db::Pool& pool);

}  // namespace mirevast::local_migration
