#pragma once
// The move of the local data into the signed-in cloud account: six kinds in a fixed order
// (memories, communication profile, shop connection, customer subscriptions, payouts, leads),
// each step to completion before the next. It copies and never changes the local database;
// hosted failures are counted in the report, and only a failed local read ends a run (what
// earlier steps wrote stays in the cloud).

#include "db/pool.hpp"
#include "domains/local_migration/migration_account.hpp"
#include "domains/local_migration/migration_report.hpp"

namespace mirevast::local_migration {

// Fails before reading anything when the account's organisation cannot be resolved (the
// settings not configured among them): then every write would fail, and the user is better
// served by the reason than by a report of failures.
MigrationResult<MigrationReport> migrate_local_rows_to_cloud(db::Pool& pool,
                                                             const MigrationAccount& account);

}  // namespace mirevast::local_migration
