// Local payouts over an encrypted live database: one organisation and scope, latest first.

#include "domains/payouts/payouts_store.hpp"

#include <gtest/gtest.h>

#include "support/live_database.hpp"

namespace mirevast::payouts {
namespace {

TEST(PayoutsStore, LoadsOneOrganisationAndScopeLatestFirst) {
  testing::LiveDatabase live;
  live.exec(R"sql(
    INSERT INTO organizations (id, name) VALUES (2, 'Andere');
    INSERT INTO payouts (organization_id, scope, occurred_on, amount_cents, currency,
                         customer_reference, description, status, invoice_id)
      VALUES (1, 'local', '2026-01-05', 1200, 'EUR', NULL, 'Januar', 'draft', NULL),
             (1, 'local', '2026-03-01', -300, 'USD', 'K-7', 'Erstattung', 'confirmed', 42),
             (1, 'unattributed', '2026-04-01', 1, 'EUR', NULL, 'fremd', 'confirmed', NULL),
             (1, 'cloud:o1', '2026-04-02', 1, 'EUR', NULL, 'wolke', 'confirmed', NULL),
             (2, 'local', '2026-04-03', 1, 'EUR', NULL, 'andere', 'confirmed', NULL);
  )sql");
  auto connection = live.pool().acquire();
  ASSERT_TRUE(connection);
  auto rows = load_payouts(connection->get(), 1, "local");
  ASSERT_TRUE(rows) << rows.error().message;
  ASSERT_EQ(rows->size(), 2u);
  const PayoutRecord& latest = (*rows)[0];
  EXPECT_EQ(latest.occurred_on, "2026-03-01");
  EXPECT_EQ(latest.amount_cents, -300);
  EXPECT_EQ(latest.currency, "USD");
  EXPECT_EQ(latest.customer_reference, "K-7");
  EXPECT_EQ(latest.description, "Erstattung");
  EXPECT_EQ(latest.status, "confirmed");
  EXPECT_EQ(latest.invoice_id, 42);
  EXPECT_EQ(latest.scope, "local");
  EXPECT_EQ((*rows)[1].description, "Januar");
  EXPECT_EQ((*rows)[1].status, "draft");
  EXPECT_EQ((*rows)[1].customer_reference, std::nullopt);
}

}  // namespace
}  // namespace mirevast::payouts
