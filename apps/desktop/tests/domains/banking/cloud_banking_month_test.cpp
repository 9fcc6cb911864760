// One month of the organisation's hosted bookings, signed in to o1 in the shipped mode: the
// range read with its bounds as query values and read whole under the service's row cap, the
// cash flow of exactly "income" and "expense", a sum past 64 bits refused, the null answers to a
// signed-out user, and the category correction through the backend
// function, which only a member may make with a booking and a category of its organisation.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "cloud/session_store.hpp"
#include "domains/banking/banking_cloud.hpp"
#include "domains/banking/banking_fixture.hpp"

namespace mirevast::banking {
namespace {

constexpr std::string_view kMarchStatement =
    "Datum,Beschreibung,Betrag\n2024-03-01,Kunde,100.00\n2024-03-31,Adobe,-75.00\n"
    "2024-03-31,Bahn,-5.00\n2024-04-01,Miete,-500.00\n";

const Json kCloudMarch{{"from", "2024-03-01"}, {"to", "2024-03-31"}};

class CloudBankingMonthTest : public BankingTest {
 protected:
  void SetUp() override {
    BankingTest::SetUp();
    state.runtime_mode = runtime::RuntimeMode::production_cloud;
  }

  void import_march() {
    const Json imported = import_cloud(statement("m.csv", kMarchStatement));
    ASSERT_EQ(imported["inserted"], 4) << imported;
    backend.clear_requests();
  }

  std::vector<std::string> reads_of(std::string_view table) {
    std::vector<std::string> targets;
    for (const auto& request : backend.requests()) {
      if (request.path() == "/rest/v1/" + std::string(table)) {
        targets.push_back(request.target);
      }
    }
    return targets;
  }

  std::string booking(const std::string& description) {
    return backend
        .query("SELECT id FROM banking_transactions WHERE description = ?", {description})[0]["id"]
        .get<std::string>();
  }

  std::string category(const std::string& organization, const std::string& name) {
    return backend
        .query(
            "SELECT id FROM banking_transaction_categories WHERE organization_id = ? AND "
            "name = ?",
            {organization, name})[0]["id"]
        .get<std::string>();
  }

  void answer_bookings_with(const std::string& rows) {
    backend.add_fault(
        {.method = "GET", .path_prefix = "/rest/v1/banking_transactions", .body = rows});
  }
};

TEST_F(CloudBankingMonthTest, TheMonthIsReadWholeUnderTheRowCap) {
  import_march();
  backend.set_max_rows(2);
  const Json march = call("list_cloud_bank_transactions_in_range", kCloudMarch);
  ASSERT_EQ(march.size(), 3u) << march;
  EXPECT_EQ(march[0]["description"], "Kunde");
  EXPECT_EQ(march[0].size(), 10u);
  EXPECT_EQ(march[0]["direction"], "income");
  EXPECT_EQ(march[1]["occurredOn"], "2024-03-31");
  EXPECT_TRUE(march[0]["categoryId"].is_string()) << march[0];
  const auto reads = reads_of("banking_transactions");
  ASSERT_EQ(reads.size(), 2u);
  Json page_args = kCloudMarch;
  page_args.update({{"limit", 2}, {"offset", 2}});
  EXPECT_EQ(call("list_cloud_bank_transactions_in_range", page_args),
            (Json{{"items", Json::array({march[2]})}, {"total", 3}, {"offset", 2}, {"limit", 2}}));
  // A page longer than the cap is asked for again after the cap's rows, so it is whole and the
  // next page starts where it ended.
  for (const auto& [offset, items] : std::vector<std::pair<int, Json>>{
           {0, march}, {1, {march[1], march[2]}}, {3, Json::array()}}) {
    page_args.update({{"limit", 3}, {"offset", offset}});
    EXPECT_EQ(call("list_cloud_bank_transactions_in_range", page_args),
              (Json{{"items", items}, {"total", 3}, {"offset", offset}, {"limit", 3}}));
  }
  EXPECT_NE(reads[0].find("&organization_id=eq.o1&occurred_on=gte.2024-03-01&occurred_on=lte."
                          "2024-03-31&order=occurred_on.asc"),
            std::string::npos)
      << reads[0];
  // The backend adds the month up, per direction, in one request; one that does not add up in
  // reads has the month's bookings read and added here, to the same summary.
  const std::string summary =
      R"({"incomeCents":10000,"expensesCents":8000,"netCashflowCents":2000,)"
      R"("marginPct":20.0,"complete":true})";
  backend.clear_requests();
  EXPECT_EQ(call("cloud_cashflow_summary", kCloudMarch).dump(), summary);
  ASSERT_EQ(reads_of("banking_transactions").size(), 1u);
  EXPECT_NE(reads_of("banking_transactions")[0].find(
                "select=direction,amount_cents.sum()&organization_id=eq.o1&"),
            std::string::npos);
  backend.set_sums_allowed(false);
  EXPECT_EQ(call("cloud_cashflow_summary", kCloudMarch).dump(), summary);
  backend.set_sums_allowed(true);
  EXPECT_EQ(call("cloud_scale_readiness", kCloudMarch).dump(),
            R"({"score":90.0,"factors":[{"name":"margin","score":80.0,"weight":0.25}]})");

  // A bound that would add a filter is no day, and is refused unsent.
  backend.clear_requests();
  EXPECT_EQ(call("list_cloud_bank_transactions_in_range", {{"from", "a&b"}, {"to", "a=b"}}),
            (Json{{"message",
                   "„a&b“ ist kein gültiges Datum. Erwartet wird ein echter Tag im Format "
                   "JJJJ-MM-TT."}}));
  EXPECT_TRUE(reads_of("banking_transactions").empty());
  // Below the check the bounds stay values all the same.
  EXPECT_NE(bank_transactions_path("o1", "a&b", "a=b")
                .find("&occurred_on=gte.a%26b&occurred_on=lte.a%3Db&"),
            std::string::npos);
}

TEST_F(CloudBankingMonthTest, OnlyIncomeAndExpenseAsWrittenCount) {
  const std::string margin_75 =
      R"({"incomeCents":10000,"expensesCents":2500,"netCashflowCents":7500,)"
      R"("marginPct":75.0,"complete":true})";
  const Json unexpected{{"message", "Unerwartete Antwort vom Cloud-Dienst."}};
  // The backend's sums: a direction other than the two, "Income" too, counts for neither.
  answer_bookings_with(R"([{"direction":"income","sum":10000},{"direction":"Income","sum":5000},)"
                       R"({"direction":"expense","sum":2500}])");
  EXPECT_EQ(call("cloud_cashflow_summary", kCloudMarch).dump(), margin_75);
  backend.clear_faults();
  answer_bookings_with(R"([{"direction":"income","sum":9223372036854775808}])");
  EXPECT_EQ(call("cloud_cashflow_summary", kCloudMarch), unexpected);
  EXPECT_EQ(call("cloud_scale_readiness", kCloudMarch), unexpected);
  backend.clear_faults();

  // The bookings, where the backend does not add up in reads: the same rule, checked sums.
  const std::string row =
      R"({"id":"t{}","bank_import_id":"i","occurred_on":"2024-03-01","description":"d",)"
      R"("amount_cents":{},"currency":"EUR","direction":"{}","created_at":"c"})";
  const auto rows = [&](std::initializer_list<std::pair<std::int64_t, const char*>> bookings) {
    std::string body = "[";
    int n = 0;
    for (const auto& [cents, direction] : bookings) {
      std::string one = row;
      one.replace(one.find("{}"), 2, std::to_string(n++));
      one.replace(one.find("{}"), 2, std::to_string(cents));
      one.replace(one.find("{}"), 2, direction);
      body += (body.size() > 1 ? "," : "") + one;
    }
    return body + "]";
  };
  backend.set_sums_allowed(false);
  const auto after_refused_sum = [&](const std::string& body) {
    backend.clear_faults();
    backend.add_fault({.method = "GET",
                       .path_prefix = "/rest/v1/banking_transactions",
                       .body = body,
                       .times = 1,
                       .skip = 1});
  };
  after_refused_sum(rows({{10000, "income"}, {5000, "Income"}, {2500, "expense"}}));
  EXPECT_EQ(call("cloud_cashflow_summary", kCloudMarch).dump(), margin_75);
  after_refused_sum(rows({{std::numeric_limits<std::int64_t>::max(), "income"}, {1, "income"}}));
  EXPECT_EQ(call("cloud_cashflow_summary", kCloudMarch), unexpected);
}

TEST_F(CloudBankingMonthTest, ASignedOutUserReadsNothing) {
  import_march();
  ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
  for (const char* name : {"list_cloud_bank_transactions_in_range", "cloud_cashflow_summary",
                           "cloud_scale_readiness"}) {
    EXPECT_EQ(call(name, kCloudMarch), Json(nullptr)) << name;
  }
  EXPECT_EQ(call("set_cloud_transaction_category", {{"transactionId", "t1"}, {"categoryId", "c1"}}),
            (Json{{"message", "Bitte melde dich an, um Mirevast zu nutzen."}}));
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(CloudBankingMonthTest, TheBackendSetsACategoryOfTheSameOrganisation) {
  import_march();
  const std::string adobe = booking("Adobe");
  const std::string office = category("o1", "Büro");
  const Json corrected =
      call("set_cloud_transaction_category", {{"transactionId", adobe}, {"categoryId", office}});
  EXPECT_EQ(corrected["id"], adobe) << corrected;
  EXPECT_EQ(corrected["categoryId"], office);
  EXPECT_EQ(corrected["categoryConfidencePct"], 100);
  EXPECT_EQ(corrected.size(), 10u);
  const auto requests = backend.requests();
  EXPECT_EQ(requests.back().body, R"({"org_id":"o1","p_category_id":")" + office +
                                      R"(","p_transaction_id":")" + adobe + R"("})");
  EXPECT_TRUE(requests.back().header("Prefer").empty());

  // A category of another organisation, an unknown booking, and another organisation's member.
  const std::string foreign = category("o2", "Büro");
  // The backend's own words go to the log; the user reads the fixed text.
  const std::string refused = "Unerwartete Antwort vom Cloud-Dienst.";
  EXPECT_EQ(
      call("set_cloud_transaction_category", {{"transactionId", adobe}, {"categoryId", foreign}}),
      (Json{{"message", refused}}));
  EXPECT_EQ(call("set_cloud_transaction_category", {{"transactionId", ""}, {"categoryId", office}}),
            (Json{{"message", refused}}));
  sign_in(account::kOtto);
  EXPECT_EQ(call("set_cloud_transaction_category",
                 {{"transactionId", booking("Kunde")}, {"categoryId", category("o2", "Büro")}}),
            (Json{{"message", refused}}));
  EXPECT_EQ(backend.query("SELECT count(*) AS n FROM banking_transactions WHERE "
                          "category_confidence_pct = 100")[0]["n"],
            1);
  EXPECT_TRUE(refuses_argument(
      call("set_cloud_transaction_category", {{"transactionId", adobe}, {"categoryId", 7}}),
      "categoryId"));
}

}  // namespace
}  // namespace mirevast::banking
