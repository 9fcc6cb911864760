// One month of the account's local bookings through the dispatcher, signed in to o1 in the
// development mode: the range list, the cash flow with its margin, the readiness it earns, and
// the correction of a category by hand (refused in the shipped mode, standing without its audit
// entry); the scoring on its own.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "domains/banking/banking_fixture.hpp"
#include "domains/banking/cashflow.hpp"
#include "domains/banking/scale_readiness.hpp"

namespace mirevast::banking {
namespace {

// Imports small statements through the dispatcher, then checks what the read commands answer and
// what the correction command leaves in the local database. The fixture sets the development mode
// first, because the correction is refused in the shipped one. Several tests share this statement:
// its March bookings sit on the first and the last day of the month and its third on 1 April, so a
// bound that slipped by one day would change the results. The two scoring tests call the cash flow
// and readiness functions directly and compare fixed figures.
constexpr std::string_view kMarchAndApril =
    "Datum,Beschreibung,Betrag\n2024-03-01,Kunde,100.00\n2024-03-31,Adobe,-75.00\n"
    "2024-04-01,Bahn,-9.99\n";

// Both bounds belong to the range: Kunde falls on the first day, Adobe on the last, and both are
// expected in the list.
const Json kMarch{{"from", "2024-03-01"}, {"to", "2024-03-31"}};

// Adds to the signed-in banking fixture the runtime mode in which a correction by hand is let
// through, and two helpers on the local database.
class BankingMonthTest : public BankingTest {
 protected:
  // The mode is set last, on the state the base has prepared; a test that needs another mode
  // changes it in its own body after importing.
  void SetUp() override {
    BankingTest::SetUp();
    state.runtime_mode = runtime::RuntimeMode::development;
  }

  // Returns void because ASSERT needs it. A failed ASSERT leaves only this helper, so the calling
  // test still runs on and may report follow-up failures.
  void import_march_and_april() {
    const Json imported = import(statement("m.csv", kMarchAndApril));
    ASSERT_EQ(imported["insertedCount"], 3) << imported;
  }

  // Looks the row up in the database itself, past the account's view. The description enters the
  // SQL as it stands, so it must hold no single quote, and it should name one booking only.
  std::int64_t booking_id(const std::string& description) {
    return live.integer("SELECT id FROM bank_transactions WHERE description = '" + description +
                        "'");
  }
};

TEST_F(BankingMonthTest, AMonthListsItsBookingsAndItsCashflow) {
  import_march_and_april();
  const Json march = call("list_bank_transactions_in_range", kMarch);
  ASSERT_EQ(march.size(), 2u) << march;
  // Pins the number of fields in a booking, so adding or dropping one fails here.
  EXPECT_EQ(march[0].size(), 11u);
  EXPECT_EQ(march[0]["description"], "Kunde");
  EXPECT_EQ(march[1]["occurredOn"], "2024-03-31");
  // The statement has no currency column, yet the booking carries EUR.
  EXPECT_EQ(march[1]["currency"], "EUR");
  // A page of the range comes with the number of its bookings.
  Json page_args = kMarch;
  // An offset of 1 skips Kunde, and the limit of 1 then leaves just Adobe. With a window the
  // answer is an object instead of a bare array.
  page_args.update({{"limit", 1}, {"offset", 1}});
  const Json page = call("list_bank_transactions_in_range", page_args);
  EXPECT_EQ(page,
            (Json{{"items", Json::array({march[1]})}, {"total", 2}, {"offset", 1}, {"limit", 1}}));
  // Compared as text, which also fixes the order of the fields and the 25.0 with its decimal. Here
  // 10000 - 7500 = 2500, and 2500 of 10000 is 25 percent.
  EXPECT_EQ(call("cashflow_summary", kMarch).dump(),
            R"({"incomeCents":10000,"expensesCents":7500,"netCashflowCents":2500,)"
            R"("marginPct":25.0,"complete":true})");
  EXPECT_EQ(call("scale_readiness", kMarch).dump(),
            R"({"score":100.0,"factors":[{"name":"margin","score":100.0,"weight":0.25}]})");

  // A reversed range selects nothing.
  EXPECT_EQ(call("list_bank_transactions_in_range", {{"from", "2024-03-31"}, {"to", "2024-03-01"}}),
            Json::array());
  // Unlike the list, the summary of an empty selection is still a full object: zero sums, but a
  // null margin and complete false, since no margin can be taken of no income.
  EXPECT_EQ(call("cashflow_summary", {{"from", "2024-04-30"}, {"to", "2024-04-01"}}).dump(),
            R"({"incomeCents":0,"expensesCents":0,"netCashflowCents":0,"marginPct":null,)"
            R"("complete":false})");
  // April holds only the expense of 9.99. Without income there is no margin, so no factor remains
  // and the score is null, not 0.
  EXPECT_EQ(call("scale_readiness", {{"from", "2024-04-01"}, {"to", "2024-04-30"}}).dump(),
            R"({"score":null,"factors":[]})");
  EXPECT_TRUE(refuses_argument(
      call("list_bank_transactions_in_range", {{"from", 1}, {"to", "2024-03-31"}}), "from"));
}

// A bound of the range that is no real day is refused, shown cleaned and cut, whether the
// whole range or a page of it is asked for.
TEST_F(BankingMonthTest, ARangeOfNoRealDayIsRefused) {
  const std::string day_text =
      " ist kein gültiges Datum. Erwartet wird ein echter Tag im Format JJJJ-MM-TT.";
  // Each text is paired with the form the message shows. The length 11 keeps the NUL inside the
  // string; without it the constructor would stop there and yield a valid day. 2026-02-30 has the
  // right shape but does not exist, 2024-3-1 exists but lacks its zeros, and 4000 nines are cut to
  // 80 and an ellipsis.
  const std::pair<std::string, std::string> days[] = {
      {"", "„“"},
      {std::string("2024-03-01\0", 11), "„2024-03-01“"},
      {"2026-02-30", "„2026-02-30“"},
      {"2024-3-1", "„2024-3-1“"},
      {std::string(4'000, '9'), "„" + std::string(80, '9') + "…“"},
  };
  // One bound is spoiled at a time while the other stays a good March day, so the refusal must
  // come from the bound under test.
  for (const char* key : {"from", "to"}) {
    for (const auto& [day, shown] : days) {
      Json args = kMarch;
      args[key] = day;
      EXPECT_EQ(call("list_bank_transactions_in_range", args),
                (Json{{"message", shown + day_text}}))
          << key << " " << day.substr(0, 12);
      args.update({{"limit", 10}, {"offset", 0}});
      EXPECT_EQ(call("list_bank_transactions_in_range", args)["message"], shown + day_text);
    }
  }
}

// Five bookings of one month in the encrypted database, read a page of two at a time: the pages
// follow the day order without a gap, each with the month's count, one past the end is empty,
// and a window outside 1..1000 rows or before the first row is refused in German.
TEST_F(BankingMonthTest, TheMonthIsReadAPageAtATimeWithItsCount) {
  // The rows are out of day order on purpose: E comes first in the file but last in March. B and C
  // share a day and are expected in the order of the file.
  const Json imported = import(statement(
      "five.csv",
      "Datum,Beschreibung,Betrag\n2024-03-05,E,-5.00\n2024-03-01,A,1.00\n2024-03-02,B,-2.00\n"
      "2024-03-02,C,3.00\n2024-03-04,D,-4.00\n2024-04-01,Danach,-9.00\n"));
  ASSERT_EQ(imported["insertedCount"], 6) << imported;
  // With a limit of 2, offset 4 reaches a last page of one booking, and offset 6 lies past all
  // five.
  const std::vector<std::pair<int, std::vector<std::string>>> pages = {
      {0, {"A", "B"}}, {2, {"C", "D"}}, {4, {"E"}}, {6, {}}};
  for (const auto& [offset, descriptions] : pages) {
    Json args = kMarch;
    args.update({{"limit", 2}, {"offset", offset}});
    const Json page = call("list_bank_transactions_in_range", args);
    SCOPED_TRACE(page.dump());
    std::vector<std::string> seen;
    for (const Json& booking : page["items"]) {
      seen.push_back(booking["description"].get<std::string>());
    }
    EXPECT_EQ(seen, descriptions);
    // The total counts the month and not the page, so it stays 5 even on the empty page.
    EXPECT_EQ(page["total"], 5);
    EXPECT_EQ(page["offset"], offset);
    EXPECT_EQ(page["limit"], 2);
  }
  // The summary covers the whole month whatever page was read: 500 + 200 + 400 = 1100 cents,
  // without April's 900.
  EXPECT_EQ(call("cashflow_summary", kMarch)["expensesCents"], 1100);
  // Values just outside each limit, then a number sent as text. A limit without an offset is
  // checked as well.
  const std::vector<std::pair<Json, std::string>> refused = {
      {{{"limit", 0}}, "„limit“ liegt außerhalb des erlaubten Bereichs."},
      {{{"limit", 1001}}, "„limit“ liegt außerhalb des erlaubten Bereichs."},
      {{{"limit", 2}, {"offset", -1}}, "„offset“ liegt außerhalb des erlaubten Bereichs."},
      {{{"limit", "2"}}, "„limit“ muss eine ganze Zahl sein."},
  };
  for (const auto& [window, text] : refused) {
    Json args = kMarch;
    args.update(window);
    // These refusals are a plain string, while a day that does not exist is answered with an
    // object holding a message.
    EXPECT_EQ(call("list_bank_transactions_in_range", args), Json(text)) << window;
  }
}

TEST_F(BankingMonthTest, AnotherAccountSeesNoneOfTheBookings) {
  import_march_and_april();
  // No second import follows: the rows stay in the same local database, and only the signed-in
  // account changes.
  sign_in(account::kOtto);
  EXPECT_EQ(call("list_bank_transactions_in_range", kMarch), Json::array());
  EXPECT_EQ(call("cashflow_summary", kMarch)["incomeCents"], 0);
  // The booking exists, as the direct lookup of its id shows, but Otto gets the same answer as for
  // an id that does not exist.
  EXPECT_EQ(
      call("set_transaction_category", {{"transactionId", booking_id("Kunde")}, {"categoryId", 7}}),
      (Json{{"message", "Umsatz oder Kategorie nicht gefunden."}}));
}

TEST_F(BankingMonthTest, TheMarginAndItsScore) {
  struct Case {
    std::int64_t income;
    std::int64_t expenses;
    const char* summary;
    const char* readiness;
  };
  // Margins of 10, 0 and -100 percent give factors of 40, 0 and -100. As the only factor its
  // weight cancels out, and the score is 50 plus half of it: 70, 50 and 0. When income or expenses
  // are zero, the margin is null and there is no score.
  const Case cases[] = {
      {10000, 9000,
       R"({"incomeCents":10000,"expensesCents":9000,"netCashflowCents":1000,"marginPct":10.0,)"
       R"("complete":true})",
       R"({"score":70.0,"factors":[{"name":"margin","score":40.0,"weight":0.25}]})"},
      {10000, 10000,
       R"({"incomeCents":10000,"expensesCents":10000,"netCashflowCents":0,"marginPct":0.0,)"
       R"("complete":true})",
       R"({"score":50.0,"factors":[{"name":"margin","score":0.0,"weight":0.25}]})"},
      {10000, 20000,
       R"({"incomeCents":10000,"expensesCents":20000,"netCashflowCents":-10000,)"
       R"("marginPct":-100.0,"complete":true})",
       R"({"score":0.0,"factors":[{"name":"margin","score":-100.0,"weight":0.25}]})"},
      {50000, 0,
       R"({"incomeCents":50000,"expensesCents":0,"netCashflowCents":50000,"marginPct":null,)"
       R"("complete":false})",
       R"({"score":null,"factors":[]})"},
      {0, 8000,
       R"({"incomeCents":0,"expensesCents":8000,"netCashflowCents":-8000,"marginPct":null,)"
       R"("complete":false})",
       R"({"score":null,"factors":[]})"},
  };
  for (const Case& c : cases) {
    const auto summary = cashflow_of(c.income, c.expenses);
    ASSERT_TRUE(summary);
    EXPECT_EQ(cashflow_summary_json(*summary).dump(), c.summary);
    EXPECT_EQ(scale_readiness_json(*summary).dump(), c.readiness);
  }
  // Taking -1 from the largest 64-bit value would overflow, so there is no summary instead of a
  // wrapped figure.
  EXPECT_FALSE(cashflow_of(std::numeric_limits<std::int64_t>::max(), -1));
}

TEST_F(BankingMonthTest, ACategoryChosenByHandIsCertain) {
  import_march_and_april();
  const std::int64_t adobe = booking_id("Adobe");
  EXPECT_EQ(call("set_transaction_category", {{"transactionId", adobe}, {"categoryId", 7}}),
            Json(nullptr));
  const Json march = call("list_bank_transactions_in_range", kMarch);
  // Adobe is the second booking of March, hence index 1.
  EXPECT_EQ(march[1]["categoryId"], 7) << march;
  EXPECT_EQ(march[1]["categoryConfidencePct"], 100);
  EXPECT_EQ(live.text("SELECT entity_type || '/' || entity_id || '/' || details_json FROM "
                      "audit_logs WHERE action = 'transaction_category_corrected'"),
            "bank_transaction/" + std::to_string(adobe) + R"(/{"newCategoryId":7})");

  const Json not_found{{"message", "Umsatz oder Kategorie nicht gefunden."}};
  // An unknown category and an unknown booking get the same answer, and the check below shows that
  // the earlier category 7 survives both.
  EXPECT_EQ(call("set_transaction_category", {{"transactionId", adobe}, {"categoryId", 999}}),
            not_found);
  EXPECT_EQ(call("set_transaction_category", {{"transactionId", 999}, {"categoryId", 7}}),
            not_found);
  EXPECT_EQ(
      live.integer("SELECT category_id FROM bank_transactions WHERE id = " + std::to_string(adobe)),
      7);
  // A text where a number belongs is refused before anything runs.
  EXPECT_TRUE(refuses_argument(call("set_transaction_category",
                                    {{"transactionId", std::to_string(adobe)}, {"categoryId", 7}}),
                               "transactionId"));
  EXPECT_EQ(count("audit_logs"), 2);  // the import's and the one correction's
}

TEST_F(BankingMonthTest, ACorrectionStandsWithoutItsAuditEntry) {
  import_march_and_april();
  // The trigger aborts only the audit entry of a correction. It is created after the import, whose
  // own entry is already written.
  live.exec(
      "CREATE TRIGGER refuse_correction_audit BEFORE INSERT ON audit_logs "
      "WHEN new.action = 'transaction_category_corrected' BEGIN SELECT RAISE(ABORT, 'full'); END");
  // The null answer reports success although the audit entry was refused, and the row below holds
  // the new category.
  EXPECT_EQ(
      call("set_transaction_category", {{"transactionId", booking_id("Bahn")}, {"categoryId", 6}}),
      Json(nullptr));
  EXPECT_EQ(live.integer("SELECT category_confidence_pct FROM bank_transactions WHERE "
                         "description = 'Bahn' AND category_id = 6"),
            100);
}

TEST_F(BankingMonthTest, TheShippedModeRefusesTheCorrection) {
  import_march_and_april();
  // Switched only after the import, so that the refusal concerns the correction alone.
  state.runtime_mode = runtime::RuntimeMode::production_cloud;
  const Json refused =
      call("set_transaction_category", {{"transactionId", booking_id("Kunde")}, {"categoryId", 7}});
  EXPECT_TRUE(refused["message"].get<std::string>().starts_with("CLOUD_REQUIRED: ")) << refused;
  // The refusal leaves an audit entry of its own, under another action than a correction.
  EXPECT_EQ(live.integer("SELECT count(*) FROM audit_logs WHERE action = "
                         "'local_business_write_blocked' AND entity_type = 'banking'"),
            1);
  // Counts the whole table: an import gives no booking 100 percent, so a single hit would mean the
  // correction got through.
  EXPECT_EQ(live.integer("SELECT count(*) FROM bank_transactions WHERE category_confidence_pct "
                         "= 100"),
            0);
  // The lists only read, and answer in every mode.
  EXPECT_EQ(call("list_bank_transactions_in_range", kMarch).size(), 2u);
}

TEST(ScaleReadinessScoreTest, EachInputIsOneWeightedFactor) {
  struct Case {
    ScaleReadinessInputs inputs;
    double score;
    std::size_t factors;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A margin of 40 or -30 lies beyond what the scale rewards or punishes, and the score stops at
  // 100 or 0. For two inputs, a margin of 12.5 gives a factor of 50 and a buffer of 0.5 one of
  // -25, which average by weight to 21.875; half of that above 50 is 60.9375. A NaN still counts
  // as a factor and ends at the lowest score.
  const Case cases[] = {
      {{.margin = 0}, 50, 1},
      {{.margin = 40}, 100, 1},
      {{.margin = -30}, 0, 1},
      {{.liquidity_buffer = 3}, 100, 1},
      {{.cost_growth = 0.1}, 40, 1},
      {{.margin = 12.5, .liquidity_buffer = 0.5}, 60.9375, 2},
      {{.revenue_growth = 0.1,
        .margin = 10,
        .cost_growth = 0.05,
        .liquidity_buffer = 2,
        .customer_growth = 0.2},
       62.75,
       5},
      {{.revenue_growth = nan}, 0, 1},
  };
  for (const Case& c : cases) {
    const auto readiness = scale_readiness_score(c.inputs);
    ASSERT_TRUE(readiness);
    EXPECT_DOUBLE_EQ(readiness->score, c.score);
    EXPECT_EQ(readiness->factors.size(), c.factors);
  }
  const auto two = scale_readiness_score({.margin = 12.5, .liquidity_buffer = 0.5});
  EXPECT_EQ(two->factors[0].name, "margin");
  EXPECT_EQ(two->factors[1].name, "liquidity_buffer");
  EXPECT_DOUBLE_EQ(two->factors[1].score, -25);
  // With no input at all there is nothing to weigh, so the result is empty and not a neutral 50.
  EXPECT_FALSE(scale_readiness_score({}));
}

}  // namespace
}  // namespace mirevast::banking
