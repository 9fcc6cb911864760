/*
 * Moves the shop connection with a single upsert and the customer subscriptions with one insert
 * per row. The connection needs no comparison with the cloud, while the subscriptions are checked
 * against a listing and then against the input bounds before they are sent. Hosted failures and
 * refused rows end up in the report and a warning. Both functions return an error only when the
 * local read fails, which ends the whole move.
 */
#include "domains/local_migration/shop_and_subscriptions.hpp"

#include "base/try.hpp"
#include "domains/commerce/commerce_cloud.hpp"
#include "domains/commerce/subscription_input.hpp"
#include "domains/local_migration/listed_records.hpp"
#include "domains/local_migration/local_reads.hpp"
#include "domains/local_migration/write_outcome.hpp"

namespace mirevast::local_migration {

namespace {

constexpr std::string_view kShopWarning = "local→cloud shop connection migration failed: ";
constexpr std::string_view kSubscriptionWarning =
    "local→cloud customer subscription migration failed for one row, continuing: ";
constexpr std::string_view kSubscriptionRefusedWarning =
    "local→cloud customer subscription migration left out one row out of bounds, continuing: ";
constexpr std::string_view kSubscriptionListingWarning =
    "local→cloud customer subscription migration failed, the cloud's customer subscriptions "
    "could not be listed: ";

// Filled by position, like the input in check_bounds: both orders have to follow the members of
// their target types, and two members of one type swapped would still compile.
commerce::NewCloudSubscription new_subscription(const commerce::SubscriptionRecord& row) {
  return {row.customer_name, row.customer_email, row.plan_name, row.amount_cents,
          row.currency,      row.interval,       row.started_at};
}

// Takes the same seven values as new_subscription, so what is checked is what is sent; a value
// added there needs a look here too.
std::expected<void, commerce::CommerceError> check_bounds(const commerce::SubscriptionRecord& row) {
  return commerce::check_subscription_input({row.customer_name, row.customer_email, row.plan_name,
                                             row.amount_cents, row.currency, row.interval,
                                             row.started_at});
}

}  // namespace

MigrationResult<void> migrate_shop_connection(db::Pool& pool, const MigrationAccount& account,
                                              MigrationReport& report) {
  MIREVAST_TRY(const auto connection, local_shop_connection(pool));
  // A successful read without a connection is no failure: the flag keeps its false and nothing is
  // sent.
  if (!connection) {
    return {};
  }
  // Only these four values are taken from the local record; whatever else it holds is not passed
  // on. The lambda below may refer to `fields` because call() runs it before returning.
  const commerce::ShopConnectionFields fields{connection->shop_domain, connection->client_id,
                                              connection->scope, connection->shop_name};
  const auto stored = account.call([&](const auto& settings, const auto& session) {
    return commerce::upsert_cloud_shop_connection(settings, session.access_token.view(), fields);
  });
  // A failed upsert leaves the flag false and the step successful, so the subscriptions are still
  // moved.
  report.shop_connection_migrated = write_succeeded(stored, kShopWarning);
  return {};
}

MigrationResult<void> migrate_customer_subscriptions(db::Pool& pool,
                                                     const MigrationAccount& account,
                                                     MigrationReport& report) {
  MIREVAST_TRY(const auto subscriptions, local_subscriptions(pool));
  const auto listed = account.call([](const auto& settings, const auto& session) {
    return commerce::fetch_cloud_customer_subscriptions(settings, session.access_token.view());
  });
  if (!listed) {
    // With no listing to compare against, inserts could repeat what the cloud already has. All
    // local subscriptions count as failed instead, say 4 of 4, and the payouts step follows as
    // usual.
    fail_unlisted_kind(kSubscriptionListingWarning, listed.error(), subscriptions.size(),
                       report.customer_subscriptions_failed);
    return {};
  }
  // Names here and values in holds() pair up by position. A subscription with the same customer
  // name, plan and start counts as held even if its amount or interval differs.
  const ListedRecords held(*listed, {"customerName", "planName", "startedAt"});
  for (const commerce::SubscriptionRecord& row : subscriptions) {
    if (held.holds({row.customer_name, row.plan_name, row.started_at})) {
      ++report.customer_subscriptions_skipped_duplicate;
      continue;
    }
    // Comes after the duplicate test, so a row is refused only if the cloud lacks it. A refusal
    // costs no hosted call and adds to the failed count.
    if (const auto bounded = check_bounds(row); !bounded) {
      refuse_row(kSubscriptionRefusedWarning, commerce::describe(bounded.error()),
                 report.customer_subscriptions_failed);
      continue;
    }
    const auto created = account.call([&](const auto& settings, const auto& session) {
      return commerce::insert_cloud_customer_subscription(settings, session.access_token.view(),
                                                          new_subscription(row));
    });
    // Each row reaches exactly one of the three counters: of 6 rows with 2 held, 1 refused and 3
    // inserted, the report shows 2 skipped, 1 failed and 3 migrated.
    count_write(created, kSubscriptionWarning, report.customer_subscriptions_migrated,
                report.customer_subscriptions_failed);
  }
  return {};
}

}  // namespace mirevast::local_migration
