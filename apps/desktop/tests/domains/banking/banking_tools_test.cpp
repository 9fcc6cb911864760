// The agent's banking and revenue tools against the loopback hosted backend, signed in to
// organisation o1: a period's bookings counted by the backend while fifty are listed, a category
// named as the owner writes it, and the recurring revenue with the period's confirmed payouts
// read whole under the backend's row cap.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "domains/banking/banking_fixture.hpp"
#include "domains/commerce/commerce_tools.hpp"
#include "support/hosted/commerce_functions.hpp"
#include "support/hosted/money_tables.hpp"
#include "support/hosted/path_requests.hpp"
#include "support/program_tools.hpp"
#include "tools/arm_call.hpp"

namespace mirevast::agent {
namespace {

using mirevast::testing::program_tools;

using commerce::read_revenue_summary_local;

using testing::execute_tool;

// Runs the agent's banking and revenue tools on seeded rows and checks their outcome together with
// the requests the loopback backend logged. Tests clear the request log right before a call whose
// requests matter, since seeding and sign-in come first. The fixtures build on each other:
// bookings need the import row of the first, revenue needs the tables added by the second. The
// year is taken in UTC here, to build the expected period of a tool that is called without one.
int utc_year() {
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return static_cast<int>(std::chrono::year_month_day{today}.year());
}

// Keeps the sign-in and backend of the banking fixture, but seeds the hosted tables by SQL instead
// of importing a statement.
class BankingArmsTest : public banking::BankingTest {
 protected:
  // A skip in the base ends only the base's SetUp, so it has to be asked for again before the
  // backend is touched.
  void SetUp() override {
    BankingTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    // The one import that every booking made by the helper below refers to.
    backend.execute(
        "INSERT INTO banking_imports (id, organization_id, original_filename, storage_path, "
        "format, row_count, statement_fingerprint) VALUES ('i1', 'o1', 'a.csv', 'p', 'csv', 0, "
        "'f1')");
  }

  ToolOutcome run(std::string_view tool, Json arguments) {
    return execute_tool(state, tool, std::move(arguments));
  }

  // The direction follows the sign, with zero counted as income. The id serves as the booking
  // identity too, so each booking needs its own. Values are pasted into the SQL and must hold no
  // quote.
  void booking(const std::string& id, const std::string& day, std::int64_t cents) {
    backend.execute(fmt::format(
        "INSERT INTO banking_transactions (id, organization_id, bank_import_id, occurred_on, "
        "description, amount_cents, direction, booking_identity, account_key) VALUES ('{}', "
        "'o1', 'i1', '{}', 'Buchung', {}, '{}', '{}', 'k')",
        id, day, cents, cents < 0 ? "expense" : "income", id));
  }

  // Reads the log as it stands, so it also returns requests from before the call under test unless
  // the log was cleared.
  std::vector<mirevast::testing::LoggedRequest> requests_to(std::string_view path) {
    return mirevast::testing::requests_on_path(backend.requests(), path);
  }
};

TEST_F(BankingArmsTest, ThePeriodsBookingsAreCountedWhileFiftyAreListed) {
  // Booking i falls on day 1 + i % 28 and costs 100 + i cents. Five bookings share 1 March (t000,
  // t028, t056, t084, t112), and t000 with -100 is expected first.
  for (int i = 0; i < 120; ++i) {
    booking(fmt::format("t{:03}", i), fmt::format("2024-03-{:02}", 1 + i % 28), -100 - i);
  }
  // One day past the period; counting it would give 121.
  booking("april", "2024-04-01", 999);
  backend.clear_requests();
  const ToolOutcome listed =
      run("bank_transactions", {{"from", "2024-03-01"}, {"to", "2024-03-31"}});
  ASSERT_EQ(listed.status, OutcomeStatus::ok) << listed.message;
  // The count covers the whole period while the list stops at 50, hence has_more is true and
  // complete false.
  EXPECT_EQ(listed.evidence["count"], 120);
  EXPECT_EQ(listed.evidence["shown"], 50);
  EXPECT_EQ(listed.evidence["has_more"], true);
  EXPECT_EQ(listed.evidence["complete"], false);
  EXPECT_EQ(listed.evidence["range_defaulted"], false);
  EXPECT_TRUE(listed.message.starts_with("120 Umsatz/Umsätze. Die ersten 50")) << listed.message;
  EXPECT_EQ(listed.evidence["items"][0], (Json{{"id", "t000"},
                                               {"occurred_on", "2024-03-01"},
                                               {"description", "Buchung"},
                                               {"amount_cents", -100},
                                               {"currency", "EUR"},
                                               {"direction", "expense"},
                                               {"category_id", nullptr},
                                               {"category_confidence_pct", nullptr}}));
  const auto reads = requests_to("/rest/v1/banking_transactions");
  // One request brings both: the range asks for the first 50 rows, and count=exact makes the
  // backend send the full number along, so the other 70 are not fetched.
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].header("Range"), "0-49");
  EXPECT_NE(reads[0].header("Prefer").find("count=exact"), std::string::npos);

  // Without a period the calendar year, which the schema no longer hides behind "required";
  // a bound holding "&" stays one value.
  const ToolOutcome defaulted = run("bank_transactions", Json::object());
  EXPECT_EQ(defaulted.evidence["range_defaulted"], true);
  EXPECT_EQ(defaulted.evidence["from"], fmt::format("{}-01-01", utc_year()));
  // The schema is searched as text, so the word must not appear anywhere in it, not even in a
  // description.
  EXPECT_EQ(program_tools().find_tool("bank_transactions")->input_schema.find("required"),
            std::string::npos);
  backend.clear_requests();
  const ToolOutcome odd = run("bank_transactions", {{"from", "a&b"}, {"to", "2024-12-31"}});
  // Unescaped, the ampersand would end the value and start another query parameter. The one after
  // %26b closes the value. The tool passes this bound on without checking that it is a day.
  EXPECT_NE(requests_to("/rest/v1/banking_transactions").at(0).target.find("gte.a%26b&"),
            std::string::npos);
  EXPECT_EQ(odd.status, OutcomeStatus::ok) << odd.message;
}

TEST_F(BankingArmsTest, ACategoryIsFoundByItsNameAsTheOwnerWritesIt) {
  // Leaves the organisation with just the two categories inserted next, because a later message
  // lists them all.
  backend.execute("DELETE FROM banking_transaction_categories WHERE organization_id = 'o1'");
  backend.execute(
      "INSERT INTO banking_transaction_categories (id, organization_id, name) VALUES "
      "('c-mkt', 'o1', 'Marketing'), ('c-buero', 'o1', 'Büro')");
  booking("t1", "2024-03-01", -7500);
  // Blanks around the name and its case do not matter; the outcome gives the name as stored, not
  // as typed.
  const ToolOutcome set =
      run("bank_categorise", {{"transaction_id", "t1"}, {"category", " marketing "}});
  EXPECT_EQ(set, ok_outcome("Umsatz t1 ist jetzt „Marketing“.", Json{{"transaction_id", "t1"},
                                                                     {"category", "Marketing"},
                                                                     {"store", "cloud"}}));
  // The booking stores the id of the category, not its name.
  EXPECT_EQ(backend.query(
                "SELECT category_id FROM banking_transactions WHERE id = 't1'")[0]["category_id"],
            "c-mkt");
  backend.clear_requests();
  // An unknown name is handed back as a missing field with the existing names in alphabetical
  // order, though Marketing was inserted first.
  EXPECT_EQ(
      run("bank_categorise", {{"transaction_id", "t1"}, {"category", "foo"}}),
      missing_fields_outcome(
          "„foo“ ist keine Kategorie in diesem Konto. Vorhanden: Büro, Marketing.", {"category"}));
  // The name is settled before anything is written, so the function that sets a category is not
  // called at all.
  EXPECT_TRUE(requests_to("/rest/v1/rpc/set_banking_transaction_category").empty());
  // Takes the category off the booking before the categories are deleted, so that no row points at
  // a deleted one.
  backend.execute("UPDATE banking_transactions SET category_id = NULL");
  backend.execute("DELETE FROM banking_transaction_categories WHERE organization_id = 'o1'");
  EXPECT_EQ(run("bank_categorise", {{"transaction_id", "t1"}, {"category", "foo"}}).message,
            "„foo“ ist keine Kategorie in diesem Konto, und es gibt noch keine.");

  // Removing the session from the keyring signs the account out in the middle of the test.
  ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
  backend.clear_requests();
  // There are no categories left at this point, yet the answer is about signing in: the session is
  // checked first, and nothing is sent.
  EXPECT_EQ(run("bank_categorise", {{"transaction_id", "t1"}, {"category", "Büro"}}),
            failed_outcome("Bitte melde dich an, um Mirevast zu nutzen."));
  EXPECT_TRUE(backend.requests().empty());
}

// Adds the tables for payouts and subscriptions to the banking backend.
class RevenueArmsTest : public BankingArmsTest {
 protected:
  void SetUp() override {
    BankingArmsTest::SetUp();
    // The skip is passed on through each level; without this check the tables would be created on
    // a backend that was not set up.
    if (IsSkipped()) {
      return;
    }
    mirevast::testing::create_money_tables(backend);
    mirevast::testing::serve_commerce_subscriptions(backend);
  }
};

TEST_F(RevenueArmsTest, RecurringRevenueAndTheConfirmedPayoutsAreReadWhole) {
  // Only s1 and s2 count: 4900 a month, and 12000 a year / 12 = 1000. s3 is cancelled, s5 spells
  // its interval with a capital, and s6 belongs to another organisation. s4 is active, but 11 / 12
  // comes to 0 whole cents, and CHF does not appear in the result.
  backend.execute(
      "INSERT INTO commerce_customer_subscriptions (id, organization_id, customer_name, "
      "plan_name, amount_cents, currency, interval, status, started_at) VALUES "
      "('s1', 'o1', 'A', 'Abo', 4900, 'EUR', 'monthly', 'active', '2024-01-01'), "
      "('s2', 'o1', 'B', 'Abo', 12000, 'USD', 'yearly', 'active', '2024-01-02'), "
      "('s3', 'o1', 'C', 'Abo', 9999, 'EUR', 'monthly', 'cancelled', '2024-01-03'), "
      "('s4', 'o1', 'D', 'Abo', 11, 'CHF', 'yearly', 'active', '2024-01-04'), "
      "('s5', 'o1', 'E', 'Abo', 500, 'EUR', 'Monthly', 'active', '2024-01-05'), "
      "('s6', 'o2', 'F', 'Abo', 700, 'EUR', 'monthly', 'active', '2024-01-06')");
  const int year = utc_year();
  // No status is given, so these rows take the column's default and are counted as confirmed.
  for (int i = 0; i < 3; ++i) {
    backend.execute(
        fmt::format("INSERT INTO payouts (id, organization_id, occurred_on, amount_cents) VALUES "
                    "('p{}', 'o1', '{}-0{}-15', 40000)",
                    i, year, i + 1));
  }
  // Each of these fails one condition: the status, the year or the organisation. Their small odd
  // amounts would show in the sum.
  backend.execute(fmt::format(
      "INSERT INTO payouts (id, organization_id, occurred_on, amount_cents, status) VALUES "
      "('draft', 'o1', '{0}-05-01', 5, 'draft'), ('old', 'o1', '{1}-12-31', 7, 'confirmed'), "
      "('foreign', 'o2', '{0}-05-01', 9, 'confirmed')",
      year, year - 1));
  // Fewer rows per answer than there are payouts. Reading only the first answer would give 2 x
  // 40000 = 80000 cents instead of 120000, so the tool has to go on until it has them all.
  backend.set_max_rows(2);
  const ToolOutcome summary = run("revenue_summary", Json::object());
  ASSERT_EQ(summary.status, OutcomeStatus::ok) << summary.message;
  EXPECT_EQ(summary.message,
            fmt::format("49.00 EUR und 10.00 USD wiederkehrender Monatsumsatz. Im Zeitraum "
                        "{0}-01-01 bis {0}-12-31: 3 bestätigte(r) Zahlungseingang/-eingänge, "
                        "1200.00 EUR eingegangen.",
                        year));
  // Amounts stay apart by currency and are not converted. Both complete flags are true because the
  // reads went past the row cap.
  EXPECT_EQ(summary.evidence,
            (Json{{"store", "cloud"},
                  {"mrr", Json::array({Json{{"currency", "EUR"}, {"cents", 4900}},
                                       Json{{"currency", "USD"}, {"cents", 1000}}})},
                  {"mrr_complete", true},
                  {"received", Json::array({Json{{"currency", "EUR"}, {"cents", 120000}}})},
                  {"received_complete", true},
                  {"payout_count", 3},
                  {"payouts_counted", "confirmed"},
                  {"from", fmt::format("{}-01-01", year)},
                  {"to", fmt::format("{}-12-31", year)},
                  {"range_defaulted", true}}));

  ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
  backend.clear_requests();
  EXPECT_EQ(run("revenue_summary", Json::object()),
            failed_outcome("Bitte melde dich an, um Mirevast zu nutzen."));
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(RevenueArmsTest, TheDevicesOwnFiguresReadTheSameWay) {
  // Both rows carry organization_id 1, so only the scope keeps the second subscription out. 1100 a
  // year / 12 is 91.67, cut to 91 cents and not rounded up.
  live.exec(
      "INSERT INTO subscriptions (organization_id, scope, customer_name, plan_name, "
      "amount_cents, currency, interval, status, started_at) VALUES "
      "(1, 'cloud:o1', 'A', 'Abo', 1100, 'EUR', 'yearly', 'active', '2024-01-01'), "
      "(1, 'other', 'B', 'Abo', 700, 'EUR', 'monthly', 'active', '2024-01-01')");
  // The refund lies on the last day of the period and counts; the payout a day later does not.
  live.exec(
      "INSERT INTO payouts (organization_id, scope, occurred_on, amount_cents, currency, "
      "description, status) VALUES (1, 'cloud:o1', '2025-03-31', -5, 'EUR', 'Erstattung', "
      "'confirmed'), (1, 'cloud:o1', '2025-04-01', 100, 'EUR', 'April', 'confirmed')");
  // Called directly with its scope instead of through the tool, so that the figures come from the
  // local database.
  const ToolOutcome local =
      read_revenue_summary_local(state, "cloud:o1", {{"from", "2025-03-01"}, {"to", "2025-03-31"}});
  // The sum of -5 cents keeps its minus sign although its whole euros are zero.
  EXPECT_EQ(local.message,
            "0.91 EUR wiederkehrender Monatsumsatz. Im Zeitraum 2025-03-01 bis 2025-03-31: 1 "
            "bestätigte(r) Zahlungseingang/-eingänge, -0.05 EUR eingegangen.");
  EXPECT_EQ(local.evidence["store"], "local");
}

}  // namespace
}  // namespace mirevast::agent
