// Local customer subscriptions over an encrypted live database: one organisation and scope,
// latest start first, the higher id first on the same day.

#include "domains/commerce/subscriptions_store.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/live_database.hpp"

namespace mirevast::commerce {
namespace {

// Rows that must be kept and rows that must be dropped sit in one table, so the filter and the
// order are checked by a single load.
TEST(SubscriptionsStore, LoadsOneOrganisationAndScopeLatestStartFirst) {
  testing::LiveDatabase live;
  // Rows 4 and 5 differ from the wanted ones only in scope, row 6 only in organisation. All three
  // start on 2026-05-01, later than the rest, so a lost filter would put them at the front of the
  // result.
  live.exec(R"sql(
    INSERT INTO organizations (id, name) VALUES (2, 'Andere');
    INSERT INTO subscriptions (id, organization_id, scope, customer_name, customer_email,
                               plan_name, amount_cents, currency, interval, status, started_at)
      VALUES (1, 1, 'local', 'Anna', 'anna@example.test', 'Basis', 900, 'EUR', 'monthly',
              'active', '2026-01-01'),
             (2, 1, 'local', 'Bert', NULL, 'Pro', 9900, 'EUR', 'yearly', 'cancelled',
              '2026-02-01'),
             (3, 1, 'local', 'Carla', NULL, 'Basis', 900, 'EUR', 'monthly', 'active',
              '2026-01-01'),
             (4, 1, 'unattributed', 'Fremd', NULL, 'Basis', 1, 'EUR', 'monthly', 'active',
              '2026-05-01'),
             (5, 1, 'cloud:o1', 'Wolke', NULL, 'Basis', 1, 'EUR', 'monthly', 'active',
              '2026-05-01'),
             (6, 2, 'local', 'Andere', NULL, 'Basis', 1, 'EUR', 'monthly', 'active',
              '2026-05-01');
  )sql");
  auto connection = live.pool().acquire();
  ASSERT_TRUE(connection);
  auto rows = load_subscriptions(connection->get(), 1, "local");
  ASSERT_TRUE(rows) << rows.error().message;
  std::vector<std::string> names;
  for (const SubscriptionRecord& row : *rows) {
    names.push_back(row.customer_name);
  }
  // Bert starts on 2026-02-01 and leads. Carla (id 3) and Anna (id 1) both start on 2026-01-01, so
  // the id decides; insertion order would put Anna before Carla.
  EXPECT_EQ(names, (std::vector<std::string>{"Bert", "Carla", "Anna"}));
  // A cancelled subscription is listed like an active one; the load does not filter by status.
  EXPECT_EQ((*rows)[0].status, "cancelled");
  EXPECT_EQ((*rows)[0].interval, "yearly");
  EXPECT_EQ((*rows)[0].amount_cents, 9900);
  // A NULL column arrives as an empty optional, not as an empty string.
  EXPECT_EQ((*rows)[0].customer_email, std::nullopt);
  EXPECT_EQ((*rows)[2].customer_email, "anna@example.test");
  EXPECT_EQ((*rows)[2].plan_name, "Basis");
  EXPECT_EQ((*rows)[2].started_at, "2026-01-01");
}

}  // namespace
}  // namespace mirevast::commerce
