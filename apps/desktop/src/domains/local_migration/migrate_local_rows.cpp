/*
 * Runs the six steps of a move in sequence over one account and one report, which each step adds
 * to. A check of the organisation comes first, so a sign-in or settings problem ends the run
 * before local data is read. Any error a step returns ends the run, and the report filled so far
 * is then dropped.
 */
#include "domains/local_migration/migrate_local_rows.hpp"

#include "base/try.hpp"
#include "cloud/organization.hpp"
#include "domains/local_migration/memories_and_profile.hpp"
#include "domains/local_migration/payouts_and_leads.hpp"
#include "domains/local_migration/shop_and_subscriptions.hpp"

namespace mirevast::local_migration {

namespace {

MigrationResult<void> check_organization(const MigrationAccount& account) {
  // The resolved organisation is not kept; the call is made for its failure, which may also be a
  // missing or unreadable session, since it goes through account.call.
  MIREVAST_TRY(account.call([](const auto& settings, const auto& session) {
    return cloud::resolve_cloud_organization(session.access_token.view(), settings);
  }));
  return {};
}

}  // namespace

MigrationResult<MigrationReport> migrate_local_rows_to_cloud(db::Pool& pool,
                                                             const MigrationAccount& account) {
  MIREVAST_TRY(check_organization(account));
  MigrationReport report;
  MIREVAST_TRY(migrate_memories(pool, account, report));
  MIREVAST_TRY(migrate_communication_profile(pool, account, report));
  MIREVAST_TRY(migrate_shop_connection(pool, account, report));
  MIREVAST_TRY(migrate_customer_subscriptions(pool, account, report));
  MIREVAST_TRY(migrate_payouts(pool, account, report));
  MIREVAST_TRY(migrate_leads(pool, account, report));
  return report;
}

}  // namespace mirevast::local_migration
