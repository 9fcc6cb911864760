/*
 * Turns the counts and flags of a finished move into the JSON object that answers the command. The
 * keys are spelled out here, so renaming a struct member leaves them as they are, and a new member
 * reaches the front end only with a line of its own.
 */
#include "domains/local_migration/migration_report.hpp"

namespace mirevast::local_migration {

Json migration_report_json(const MigrationReport& report) {
  // Zero counts and false flags are written too, so the object has the same keys whatever the run
  // did.
  Json out = Json::object();
  out["memoriesMigrated"] = report.memories_migrated;
  out["memoriesFailed"] = report.memories_failed;
  out["communicationProfileMigrated"] = report.communication_profile_migrated;
  out["shopConnectionMigrated"] = report.shop_connection_migrated;
  out["customerSubscriptionsMigrated"] = report.customer_subscriptions_migrated;
  out["customerSubscriptionsSkippedDuplicate"] = report.customer_subscriptions_skipped_duplicate;
  out["customerSubscriptionsFailed"] = report.customer_subscriptions_failed;
  out["payoutsMigrated"] = report.payouts_migrated;
  out["payoutsSkippedDuplicate"] = report.payouts_skipped_duplicate;
  out["payoutsFailed"] = report.payouts_failed;
  out["leadsMigrated"] = report.leads_migrated;
  out["leadsFailed"] = report.leads_failed;
  return out;
}

}  // namespace mirevast::local_migration
