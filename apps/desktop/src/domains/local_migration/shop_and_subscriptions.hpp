#pragma once
// The third and fourth steps of a move: the newest local shop connection becomes the cloud
// account's shop-connection record (its description only: the store's secrets stay in the
// credential store), and the local customer subscriptions the cloud does not hold yet are
// created there.

#include "db/pool.hpp"
#include "domains/local_migration/migration_account.hpp"
#include "domains/local_migration/migration_report.hpp"

namespace mirevast::local_migration {

MigrationResult<void> migrate_shop_connection(db::Pool& pool, const MigrationAccount& account,
                                              MigrationReport& report);

MigrationResult<void> migrate_customer_subscriptions(db::Pool& pool,
                                                     const MigrationAccount& account,
                                                     MigrationReport& report);

}  // namespace mirevast::local_migration
