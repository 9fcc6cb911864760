/*
 * Moves the payouts and then the leads, one hosted insert per row. A payout first passes two tests
 * that need no call: whether the cloud's listing already holds it, and whether its values are
 * within bounds. Leads go straight to the insert. A row that fails is counted and the loop goes
 * on; only a failed local read is returned as an error.
 */
#include "domains/local_migration/payouts_and_leads.hpp"

#include "base/try.hpp"
#include "domains/local_migration/listed_records.hpp"
#include "domains/local_migration/local_reads.hpp"
#include "domains/local_migration/write_outcome.hpp"
#include "domains/networking/networking_cloud.hpp"
#include "domains/payouts/payout_values.hpp"
#include "domains/payouts/payouts_cloud.hpp"

namespace mirevast::local_migration {

namespace {

constexpr std::string_view kPayoutWarning =
    "local→cloud payout migration failed for one row, continuing: ";
constexpr std::string_view kPayoutRefusedWarning =
    "local→cloud payout migration left out one row out of bounds, continuing: ";
constexpr std::string_view kPayoutListingWarning =
    "local→cloud payout migration failed, the cloud's payouts could not be listed: ";
constexpr std::string_view kLeadWarning =
    "local→cloud lead migration failed for one row, continuing: ";

// A moved payout carries no operation id: no agent run wrote it.
payouts::NewCloudPayout new_payout(const payouts::PayoutRecord& row) {
  // Filled by position, so the order has to match the members of NewCloudPayout; the closing
  // nullopt is the operation id.
  return {row.occurred_on,        row.amount_cents, row.currency,
          row.customer_reference, row.description,  std::nullopt};
}

networking::NewCloudLead new_lead(const networking::LeadRecord& row) {
  return {row.platform, row.platform_user_id, row.display_name, row.source_content_id,
          row.ai_score};
}

}  // namespace

MigrationResult<void> migrate_payouts(db::Pool& pool, const MigrationAccount& account,
                                      MigrationReport& report) {
  MIREVAST_TRY(const auto local, local_payouts(pool));
  const auto listed = account.call([](const auto& settings, const auto& session) {
    return payouts::fetch_cloud_payouts(settings, session.access_token.view());
  });
  if (!listed) {
    // Without the listing a repeated move could create payouts twice, so none is sent and all
    // local ones count as failed. Success is returned so that the leads still get their turn.
    fail_unlisted_kind(kPayoutListingWarning, listed.error(), local.size(), report.payouts_failed);
    return {};
  }
  // The names stand in the same order as the values given to holds() below; change both together.
  // Currency and customer reference take no part in the comparison.
  const ListedRecords held(*listed, {"occurredOn", "amountCents", "description"});
  for (const payouts::PayoutRecord& row : local) {
    // Tested before the bounds, so a payout the cloud already holds counts as skipped even when
    // its values would be refused.
    if (held.holds({row.occurred_on, row.amount_cents, row.description})) {
      ++report.payouts_skipped_duplicate;
      continue;
    }
    if (const auto bounded =
            payouts::check_new_payout(row.occurred_on, row.amount_cents, row.currency,
                                      row.customer_reference, row.description);
        !bounded) {
      // A refused row counts as failed without a hosted call. Of 10 local payouts with 3 held, 1
      // out of bounds and 1 failed insert, the report shows 3 skipped, 2 failed and 5 migrated.
      refuse_row(kPayoutRefusedWarning, payouts::describe(bounded.error()), report.payouts_failed);
      continue;
    }
    const auto created = account.call([&](const auto& settings, const auto& session) {
      return payouts::insert_cloud_payout(settings, session.access_token.view(), new_payout(row));
    });
    count_write(created, kPayoutWarning, report.payouts_migrated, report.payouts_failed);
  }
  return {};
}

MigrationResult<void> migrate_leads(db::Pool& pool, const MigrationAccount& account,
                                    MigrationReport& report) {
  MIREVAST_TRY(const auto leads, local_leads(pool));
  // No listing is fetched for leads, so without local leads this step makes no hosted call.
  for (const networking::LeadRecord& row : leads) {
    const auto created = account.call([&](const auto& settings, const auto& session) {
      return networking::insert_cloud_lead(settings, session.access_token.view(), new_lead(row));
    });
    // A failure is counted for this lead alone, and the next one is still tried with a session of
    // its own.
    count_write(created, kLeadWarning, report.leads_migrated, report.leads_failed);
  }
  return {};
}

}  // namespace mirevast::local_migration
