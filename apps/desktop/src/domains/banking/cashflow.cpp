/*
 * Derives a range's income, expenses, net and margin from local bookings or from the hosted
 * backend, and renders the figures as JSON. Each path ends in cashflow_of, which alone works out
 * net, completeness and margin, so local and hosted results follow one rule. The two range
 * functions check the days before they touch the database or the backend. A net that does not fit
 * 64 bits becomes an error instead of a wrapped number: a database error locally, an unexpected
 * response for hosted figures.
 */
#include "domains/banking/cashflow.hpp"

#include "base/business_date.hpp"
#include "base/calendar_date.hpp"
#include "base/try.hpp"
#include "cloud/column_sums.hpp"
#include "cloud/organization.hpp"
#include "cloud/rest_query.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/banking/banking_store.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::banking {

namespace {

constexpr std::string_view kSumOutOfRange = "sum out of range";

}  // namespace

std::optional<CashflowSummary> cashflow_of(std::int64_t income_cents, std::int64_t expenses_cents) {
  CashflowSummary summary{.income_cents = income_cents, .expenses_cents = expenses_cents};
  // The builtin reports overflow where a plain signed subtraction would be undefined. It takes
  // operands of opposite sign to get there, such as the largest 64-bit income and expenses of -1.
  if (__builtin_sub_overflow(income_cents, expenses_cents, &summary.net_cashflow_cents)) {
    return std::nullopt;
  }
  // Requiring both sides above zero also keeps the division below away from a zero income. Income
  // 200000 and expenses 150000 give net 50000 and margin 25; income 200000 and expenses 0 give net
  // 200000, complete false and no margin. A loss is still complete: 100000 and 150000 give margin
  // -50.
  summary.complete = income_cents > 0 && expenses_cents > 0;
  if (summary.complete) {
    summary.margin_pct =
        static_cast<double>(summary.net_cashflow_cents) / static_cast<double>(income_cents) * 100;
  }
  return summary;
}

// Stops at the first day that does not parse and puts its text into the error. Each day is checked
// alone; their order is not compared here.
std::expected<void, BankingError> check_range_days(std::string_view from, std::string_view to) {
  for (const std::string_view day : {from, to}) {
    if (!base::parse_business_date(day)) {
      return std::unexpected(banking_error(BankingError::Kind::day_invalid, std::string(day)));
    }
  }
  return {};
}

std::expected<CashflowSummary, BankingError> local_cashflow_summary(runtime::AppState& state,
                                                                    std::string_view from,
                                                                    std::string_view to) {
  MIREVAST_TRY(check_range_days(from, to));
  MIREVAST_TRY(const std::string scope, from_result(account::session_account_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  // Both sums use the same scope, range and connection, and differ only in the direction. A range
  // without bookings gives 0 and 0, which is a valid but incomplete summary.
  MIREVAST_TRY(const std::int64_t income, from_result(sum_bank_transactions_in_range(
                                              connection.get(), scope, "income", from, to)));
  MIREVAST_TRY(const std::int64_t expenses, from_result(sum_bank_transactions_in_range(
                                                connection.get(), scope, "expense", from, to)));
  auto summary = cashflow_of(income, expenses);
  if (!summary) {
    return std::unexpected(
        banking_error(BankingError::Kind::database, std::string(kSumOutOfRange)));
  }
  return *summary;
}

std::expected<CashflowSummary, cloud::CloudError> cashflow_of_rows(
    const std::vector<BankTransactionRow>& rows) {
  std::int64_t income = 0;
  std::int64_t expenses = 0;
  for (const BankTransactionRow& row : rows) {
    // Any other direction leaves side null, and the row counts for neither sum. Rows of income
    // 5000, expense 2000 and income 1000 end as 6000 and 2000.
    std::int64_t* side = row.direction == "income"    ? &income
                         : row.direction == "expense" ? &expenses
                                                      : nullptr;
    if (side && __builtin_add_overflow(*side, row.amount_cents, side)) {
      return std::unexpected(cloud::unexpected_response(std::string(kSumOutOfRange)));
    }
  }
  auto summary = cashflow_of(income, expenses);
  if (!summary) {
    return std::unexpected(cloud::unexpected_response(std::string(kSumOutOfRange)));
  }
  return *summary;
}

// Assigns instead of adding, so it relies on one entry per direction, which grouping by direction
// gives. A direction without an entry stays 0 and makes the summary incomplete.
std::expected<CashflowSummary, cloud::CloudError> cashflow_of_sums(
    const std::vector<cloud::ColumnSum>& sums) {
  std::int64_t income = 0;
  std::int64_t expenses = 0;
  for (const cloud::ColumnSum& sum : sums) {
    if (sum.group == "income") {
      income = sum.sum;
    } else if (sum.group == "expense") {
      expenses = sum.sum;
    }
  }
  auto summary = cashflow_of(income, expenses);
  if (!summary) {
    return std::unexpected(cloud::unexpected_response(std::string(kSumOutOfRange)));
  }
  return *summary;
}

std::expected<CashflowSummary, BankingError> cloud_cashflow_summary(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view from,
    std::string_view to) {
  MIREVAST_TRY(check_range_days(from, to));
  MIREVAST_TRY(const std::string organization,
               from_result(cloud::resolve_cloud_organization(access_token, settings)));
  // Both days are included in the range, and the direction filter keeps groups out that the
  // summary would not use.
  auto sums = cloud::fetch_column_sums(
      settings, access_token,
      {.table = "banking_transactions",
       .column = "amount_cents",
       .grouped_by = "direction",
       .filters = cloud::eq_filter("organization_id", organization) + "&occurred_on=gte." +
                  cloud::percent_encode(from) + "&occurred_on=lte." + cloud::percent_encode(to) +
                  "&direction=in.(income,expense)"});
  // Only a backend that refuses sums leads on to reading the rows. Any other error returns from
  // the TRY inside, so a failed request does not set off the larger read. sums is tested first
  // because error() may not be called on a result that holds a value.
  if (sums || !cloud::refuses_sums(sums.error())) {
    MIREVAST_TRY(const auto totals, from_result(std::move(sums)));
    return from_result(cashflow_of_sums(totals));
  }
  MIREVAST_TRY(const auto rows, from_result(fetch_cloud_bank_transactions_in_range(
                                    settings, access_token, from, to)));
  return from_result(cashflow_of_rows(rows));
}

Json cashflow_summary_json(const CashflowSummary& summary) {
  return Json{{"incomeCents", summary.income_cents},
              {"expensesCents", summary.expenses_cents},
              {"netCashflowCents", summary.net_cashflow_cents},
              {"marginPct", or_null(summary.margin_pct)},
              {"complete", summary.complete}};
}

Json scale_readiness_json(const CashflowSummary& summary) {
  // An incomplete summary hands over an empty margin, not 0, so a missing figure is not scored as
  // a poor one.
  const auto readiness = scale_readiness_score({.margin = summary.margin_pct});
  if (!readiness) {
    return Json{{"score", nullptr}, {"factors", Json::array()}};
  }
  Json factors = Json::array();
  for (const ReadinessFactor& factor : readiness->factors) {
    factors.push_back(
        Json{{"name", factor.name}, {"score", factor.score}, {"weight", factor.weight}});
  }
  return Json{{"score", readiness->score}, {"factors", std::move(factors)}};
}

}  // namespace mirevast::banking
