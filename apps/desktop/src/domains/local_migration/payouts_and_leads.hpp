#pragma once
// The fifth and sixth steps of a move: the local payouts the cloud does not hold yet are
// created as payouts of the cloud account (drafts too, without their status or invoice link),
// and every local lead is created as a lead of the cloud account.

#include "db/pool.hpp"
#include "domains/local_migration/migration_account.hpp"
#include "domains/local_migration/migration_report.hpp"

namespace mirevast::local_migration {

MigrationResult<void> migrate_payouts(db::Pool& pool, const MigrationAccount& account,
                                      MigrationReport& report);

// Leads have no duplicate test: a lead the cloud refuses as a repeat counts as failed.
MigrationResult<void> migrate_leads(db::Pool& pool, const MigrationAccount& account,
                                    MigrationReport& report);

}  // namespace mirevast::local_migration
