#pragma once
// The first two steps of a move: the confirmed local memories go to the hosted memory service
// one by one, the local communication profile becomes the signed-in user's cloud profile.

#include "db/pool.hpp"
#include "domains/local_migration/migration_account.hpp"
#include "domains/local_migration/migration_report.hpp"

namespace mirevast::local_migration {

// A memory whose type and content the cloud already holds is not sent again and counts as
// migrated, so a repeated move does not double the cloud's memories.
MigrationResult<void> migrate_memories(db::Pool& pool, const MigrationAccount& account,
                                       MigrationReport& report);

// Sent only when at least one of the six preferences is stored (an empty text counts).
MigrationResult<void> migrate_communication_profile(db::Pool& pool, const MigrationAccount& account,
                                                    MigrationReport& report);

}  // namespace mirevast::local_migration
