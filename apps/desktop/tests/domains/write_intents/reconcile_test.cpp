// Reconciliation over an encrypted live database: only intents whose row exists in their own
// scope are settled, nothing is released on a row not found, and a store that cannot be asked
// is told apart from one that has nothing open.

#include "domains/write_intents/reconcile.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "domains/write_intents/write_intent_error_commands.hpp"
#include "support/live_database.hpp"

namespace mirevast::write_intents {
namespace {

// The helpers insert intents and booked rows separately and by plain SQL, so a case can pair them,
// leave one out or put them in different scopes.
class ReconcileTest : public ::testing::Test {
 protected:
  void intent(std::string_view id, std::string_view kind, std::string_view scope = "local",
              std::string_view target = "", int blocking = 1) {
    // The status is left to the column's default, which state_of reads back as pending. The
    // doubled braces are fmt's escape and store the arguments as {}.
    live.exec(fmt::format(
        "INSERT INTO write_intents (id, scope, kind, target, arguments, blocking) VALUES "
        "('{}', '{}', '{}', '{}', '{{}}', {})",
        id, scope, kind, target, blocking));
  }
  std::int64_t payout(std::string_view operation_id, std::string_view scope = "local") {
    live.exec(
        fmt::format("INSERT INTO payouts (organization_id, occurred_on, amount_cents, scope, "
                    "agent_operation_id) VALUES (1, '2026-01-02', 100, '{}', '{}')",
                    scope, operation_id));
    // The highest id is that of the row just inserted, as nothing else writes payouts in between.
    return live.integer("SELECT max(id) FROM payouts");
  }
  std::int64_t invoice(std::string_view scope, std::string_view operation_id = "") {
    // The counter gives the invoices of a test distinct numbers, R-1, R-2 and so on. nullif stores
    // an empty operation id as NULL, so an invoice without an intent does not carry an empty text
    // as its key.
    live.exec(fmt::format(
        "INSERT INTO invoices (organization_id, invoice_number, issued_on, customer_name, "
        "subtotal_cents, tax_cents, total_cents, scope, agent_operation_id) VALUES (1, 'R-{}', "
        "'2026-01-02', 'Kundin', 100, 0, 100, '{}', nullif('{}', ''))",
        ++invoices, scope, operation_id));
    return live.integer("SELECT max(id) FROM invoices");
  }
  std::int64_t payment(std::int64_t invoice_id, std::string_view operation_id) {
    live.exec(fmt::format(
        "INSERT INTO invoice_payments (invoice_id, paid_on, amount_cents, agent_operation_id) "
        "VALUES ({}, '2026-01-03', 50, '{}')",
        invoice_id, operation_id));
    return live.integer("SELECT max(id) FROM invoice_payments");
  }
  std::string state_of(std::string_view id) {
    // coalesce keeps the text whole for an intent without a result: an unsettled one reads
    // "pending -", where joining with NULL would make the whole value NULL.
    return live.text(fmt::format(
        "SELECT status || ' ' || coalesce(result_id, '-') FROM write_intents WHERE id = '{}'", id));
  }
  Json reconcile(std::string_view scope = "local") {
    // The text after << is evaluated only when the check fails, so error() is not read from a good
    // summary. A failure then yields a null Json, which no expected summary matches.
    auto summary = reconcile_pending_intents(live.pool(), scope);
    EXPECT_TRUE(summary) << describe(summary.error());
    return summary ? reconcile_summary_json(*summary) : Json();
  }

  testing::LiveDatabase live;
  int invoices = 0;
};

TEST_F(ReconcileTest, SettlesWhatItFindsAndLeavesOtherScopesAlone) {
  EXPECT_EQ(reconcile().dump(), R"({"settled":0,"stillOpen":0,"unanswered":0})");

  intent("p1", "payout");
  payout("zzz");  // another write's row; makes the ids of row and payment differ
  const std::int64_t payout_id = payout("p1");
  // The target is the id of the invoice being paid, here the second one inserted below. Blocking 0
  // marks the intent as passed over, yet its payment may have landed.
  intent("pay1", "invoice_payment", "local", "2", 0);  // superseded, still asked
  invoice("local");
  const std::int64_t payment_id = payment(invoice("local"), "pay1");
  // No lookup answers for the kind refund, so this intent counts as unanswered and stays pending,
  // which is kept apart from a row that was looked for and not found.
  intent("x1", "refund");
  // Its payout exists in the same scope, so it would settle if asked; it stays pending because the
  // run is for 'local', and no counter includes it.
  intent("theirs", "payout", "cloud:x");
  payout("theirs", "cloud:x");

  // The two settled are p1 and pay1, and the one unanswered is x1.
  EXPECT_EQ(reconcile().dump(), R"({"settled":2,"stillOpen":0,"unanswered":1})");
  EXPECT_EQ(state_of("p1"), "settled " + std::to_string(payout_id));
  EXPECT_EQ(state_of("pay1"), "settled " + std::to_string(payment_id));
  // Keeps the check above meaningful: were the payment's id also 2, a result taken from the
  // target, the invoice id, would look right.
  EXPECT_NE(payment_id, 2);
  EXPECT_EQ(state_of("x1"), "pending -");
  EXPECT_EQ(state_of("theirs"), "pending -");
  // Asked again, the unknown kind is again unanswered; the settled ones are not asked.
  EXPECT_EQ(reconcile().dump(), R"({"settled":0,"stillOpen":0,"unanswered":1})");
}

TEST_F(ReconcileTest, ARowNotFoundInTheScopeLeavesTheIntentOpen) {
  intent("p1", "payout");
  payout("p1", "cloud:x");  // the same operation id, written for another account
  intent("i1", "invoice");
  intent("pay1", "invoice_payment");
  payment(invoice("cloud:x"), "pay1");  // a payment whose invoice is another account's
  intent("old", "payout", "unattributed");
  payout("old", "unattributed");

  // The three still open are p1, whose payout lies in another scope, i1, which has no invoice, and
  // pay1, whose payment hangs on an invoice of another scope. 'old' is filed elsewhere and not
  // counted.
  EXPECT_EQ(reconcile().dump(), R"({"settled":0,"stillOpen":3,"unanswered":0})");
  // Here intent and payout do share scope and operation id, and the intent is left open all the
  // same: 'unattributed' names no account a row could be matched to.
  EXPECT_EQ(reconcile("unattributed").dump(), R"({"settled":0,"stillOpen":1,"unanswered":0})");
  // The three local intents and 'old' are still pending and still hold their records, so a search
  // that finds nothing frees none of them.
  EXPECT_EQ(live.integer("SELECT COUNT(*) FROM write_intents WHERE status = 'pending' AND "
                         "blocking = 1"),
            4);

  // Once the invoice stands in the intent's own scope, the next run settles i1 and leaves the
  // other two open.
  const std::int64_t invoice_id = invoice("local", "i1");
  EXPECT_EQ(reconcile().dump(), R"({"settled":1,"stillOpen":2,"unanswered":0})");
  EXPECT_EQ(state_of("i1"), "settled " + std::to_string(invoice_id));
}

TEST_F(ReconcileTest, AnUnreadableListIsAnErrorAndTheSweepCountsNothing) {
  intent("p1", "payout");
  payout("p1");
  // Moving the table away makes the read of the open intents fail while the database itself stays
  // usable.
  live.exec("ALTER TABLE write_intents RENAME TO write_intents_away");
  auto summary = reconcile_pending_intents(live.pool(), "local");
  ASSERT_FALSE(summary);
  EXPECT_EQ(summary.error().kind, WriteIntentError::Kind::database);
  EXPECT_EQ(to_failure(summary.error()).message, "Datenbankfehler. Bitte versuche es erneut.");
  // The sweep returns a plain summary with no place for an error, so an unreadable list shows as
  // zeros. The direct call above is what tells a failure from nothing being open.
  const ReconcileSummary swept = sweep_write_intents_at_start(live.pool());
  EXPECT_EQ(swept.settled + swept.still_open + swept.unanswered, 0u);

  live.exec("ALTER TABLE write_intents_away RENAME TO write_intents");
  // The failed runs changed nothing: with the table back, p1 is found and settled. The sweep takes
  // no scope from its caller.
  EXPECT_EQ(sweep_write_intents_at_start(live.pool()).settled, 1u);
}

}  // namespace
}  // namespace mirevast::write_intents
