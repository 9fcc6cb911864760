// Local payouts over an encrypted live database: one organisation and scope, latest first; day
// ranges with both ends; the row a write stores, once per operation id.

#include "domains/payouts/payouts_store.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/live_database.hpp"

namespace mirevast::payouts {
namespace {

// Runs the payout store functions straight against a SQLite connection taken from the pool of a
// LiveDatabase that each test creates for itself. Rows are either seeded by SQL or written through
// the store, then checked both in the returned records and by queries on the table. Scope is the
// boundary under test: reads, sums, updates, deletes and operation ids are each tried with a row
// of another scope beside the expected ones.
constexpr std::string_view kScope = "cloud:o1";

// The three rows that must stay out are dated later than both expected ones, so a lost
// organisation or scope filter would put a wrong row first as well as break the count of two.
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
  // The January row is inserted first, so this holds only if the result is sorted by date and not
  // by insertion.
  EXPECT_EQ(latest.occurred_on, "2026-03-01");
  // Amounts are signed in the store: a refund of -300 cents comes back as it was written.
  EXPECT_EQ(latest.amount_cents, -300);
  EXPECT_EQ(latest.currency, "USD");
  EXPECT_EQ(latest.customer_reference, "K-7");
  EXPECT_EQ(latest.description, "Erstattung");
  EXPECT_EQ(latest.status, "confirmed");
  EXPECT_EQ(latest.invoice_id, 42);
  EXPECT_EQ(latest.scope, "local");
  EXPECT_EQ((*rows)[1].description, "Januar");
  EXPECT_EQ((*rows)[1].status, "draft");
  // A NULL reference is read as an absent value, not as an empty string.
  EXPECT_EQ((*rows)[1].customer_reference, std::nullopt);
}

// The rows of 31 May and 1 July lie one day outside the range, while 1 and 30 June sit exactly on
// its ends.
TEST(PayoutsStore, RangesIncludeBothDaysAndOnlyTheScope) {
  testing::LiveDatabase live;
  live.exec(R"sql(
    INSERT INTO organizations (id, name) VALUES (2, 'Andere');
    INSERT INTO payouts (organization_id, scope, occurred_on, amount_cents, description)
      VALUES (1, 'cloud:o1', '2025-05-31', 1, 'davor'),
             (1, 'cloud:o1', '2025-06-30', 300, 'letzter'),
             (1, 'cloud:o1', '2025-06-01', 200, 'erster'),
             (1, 'cloud:o1', '2025-07-01', 4, 'danach'),
             (1, 'cloud:o2', '2025-06-15', 50, 'fremd'),
             (2, 'cloud:o1', '2025-06-15', 60, 'andere');
  )sql");
  auto connection = live.pool().acquire();
  ASSERT_TRUE(connection);
  // No organisation is passed, yet the row of organisation 2 under the same scope must not appear.
  auto rows = load_payouts_in_range(connection->get(), kScope, "2025-06-01", "2025-06-30");
  ASSERT_TRUE(rows) << rows.error().message;
  std::vector<std::string> seen;
  for (const PayoutRecord& row : *rows) {
    seen.push_back(row.description);
  }
  // The 30 June row is inserted before the 1 June row, so this order shows that ranges run oldest
  // first, the reverse of load_payouts.
  EXPECT_EQ(seen, (std::vector<std::string>{"erster", "letzter"}));
  // 200 + 300 = 500; a row let in by mistake would add its own 1, 4, 50 or 60 and so point to the
  // filter that failed.
  EXPECT_EQ(sum_payouts_in_range(connection->get(), kScope, "2025-06-01", "2025-06-30"), 500);
  // A range without rows sums to 0, not to an error or a missing value.
  EXPECT_EQ(sum_payouts_in_range(connection->get(), kScope, "2024-01-01", "2024-12-31"), 0);
}

TEST(PayoutsStore, AnOperationIdWritesOneRowAndAnotherScopesIdIsRefused) {
  testing::LiveDatabase live;
  auto connection = live.pool().acquire();
  ASSERT_TRUE(connection);
  sqlite3* db = connection->get();
  const NewPayout payout{"2025-06-02", 4500, "EUR", "K-1", "Juni"};

  auto first = create_payout_once(db, payout, "op-1", kScope);
  ASSERT_TRUE(first) << first.error().message;
  EXPECT_FALSE(first->existed);
  EXPECT_EQ(first->payout.source, "manual");
  EXPECT_EQ(first->payout.status, "confirmed");
  EXPECT_EQ(first->payout.scope, kScope);
  EXPECT_FALSE(first->payout.created_at.empty());

  // The repeat differs in date, amount and description on purpose: the id alone decides, the new
  // values are dropped and the stored payout is returned.
  auto repeated = create_payout_once(db, {"2025-06-09", 9999, "EUR", {}, "anders"}, "op-1", kScope);
  ASSERT_TRUE(repeated);
  EXPECT_TRUE(repeated->existed);
  EXPECT_EQ(payout_record_json(repeated->payout), payout_record_json(first->payout));

  // The index is the whole device's: o2 cannot reuse the id, nor see o1's row through it.
  auto foreign = create_payout_once(db, payout, "op-1", "cloud:o2");
  ASSERT_FALSE(foreign);
  EXPECT_TRUE(db::is_unique_violation(foreign.error()));
  EXPECT_EQ(live.integer("SELECT count(*) FROM payouts"), 1);

  // Without an operation id nothing is matched, so two equal payouts are two rows: 1 + 2 = 3.
  ASSERT_TRUE(create_payout_once(db, payout, std::nullopt, kScope));
  ASSERT_TRUE(create_payout_once(db, payout, std::nullopt, kScope));
  EXPECT_EQ(live.integer("SELECT count(*) FROM payouts"), 3);
}

TEST(PayoutsStore, ChangesReachOnlyTheScopesRows) {
  testing::LiveDatabase live;
  auto connection = live.pool().acquire();
  ASSERT_TRUE(connection);
  sqlite3* db = connection->get();
  auto mine = insert_payout(db, {"2025-06-02", 4500, "EUR", {}, "Juni"}, std::nullopt, kScope);
  auto theirs = insert_payout(db, {"2025-06-02", 10, "EUR", {}, "fremd"}, std::nullopt, "cloud:o2");
  ASSERT_TRUE(mine && theirs);

  auto changed = update_payout_row(db, mine->id, kScope, "2025-06-03", 4600, "Juni, korrigiert");
  ASSERT_TRUE(changed) << changed.error().message;
  EXPECT_EQ(changed->occurred_on, "2025-06-03");
  EXPECT_EQ(changed->amount_cents, 4600);
  EXPECT_EQ(changed->description, "Juni, korrigiert");
  // An update leaves the creation time alone.
  EXPECT_EQ(changed->created_at, mine->created_at);

  auto foreign = update_payout_row(db, theirs->id, kScope, "2025-06-03", 1, "x");
  ASSERT_FALSE(foreign);
  // A row of another scope gives the same error as a row that does not exist, so the caller does
  // not learn that the id is taken.
  EXPECT_EQ(foreign.error().kind, db::DbErrorKind::row_not_found);
  EXPECT_EQ(get_payout(db, theirs->id, kScope).error().kind, db::DbErrorKind::row_not_found);
  EXPECT_EQ(delete_payout_row(db, theirs->id, kScope).error().kind, db::DbErrorKind::row_not_found);
  // The refused update and delete left the other scope's row with its first text.
  EXPECT_EQ(live.text("SELECT description FROM payouts WHERE scope = 'cloud:o2'"), "fremd");

  EXPECT_TRUE(delete_payout_row(db, mine->id, kScope));
  EXPECT_EQ(live.integer("SELECT count(*) FROM payouts"), 1);
}

}  // namespace
}  // namespace mirevast::payouts
