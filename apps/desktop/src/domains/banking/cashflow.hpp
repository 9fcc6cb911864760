#pragma once
// A range's cash flow from its bookings: income and expenses in cents, the net, and the margin
// (net in per cent of income) only when both sides hold money, since a month with either side
// empty or negative says nothing about profitability. Locally the database adds the cents up;
// in the cloud account the backend does, per direction in one request, counting only the
// directions "income" and "expense" exactly as written; a backend that does not add up in reads
// has the range's bookings read whole and added here with checked arithmetic. The readiness
// report rests on that margin alone: one range gives no growth figure.

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "cloud/column_sums.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/banking/banking_cloud.hpp"
#include "domains/banking/banking_error.hpp"
#include "domains/banking/scale_readiness.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::banking {

struct CashflowSummary {
  std::int64_t income_cents = 0;
  std::int64_t expenses_cents = 0;
  std::int64_t net_cashflow_cents = 0;
  std::optional<double> margin_pct = std::nullopt;
  bool complete = false;
};

// None when the net does not fit 64 bits.
std::optional<CashflowSummary> cashflow_of(std::int64_t income_cents, std::int64_t expenses_cents);

// Both days of a range real dates of the business years.
std::expected<void, BankingError> check_range_days(std::string_view from, std::string_view to);

// The account's local bookings of the range; a day that is no real date is refused.
std::expected<CashflowSummary, BankingError> local_cashflow_summary(runtime::AppState& state,
                                                                    std::string_view from,
                                                                    std::string_view to);

// Bookings as the backend answered them; a sum past 64 bits is an answer that does not read.
std::expected<CashflowSummary, cloud::CloudError> cashflow_of_rows(
    const std::vector<BankTransactionRow>& rows);

// The backend's sums per direction ("income" and "expense" alone); one past 64 bits does not
// read.
std::expected<CashflowSummary, cloud::CloudError> cashflow_of_sums(
    const std::vector<cloud::ColumnSum>& sums);

// The organisation's hosted bookings of the range; a day that is no real date is refused
// before the request.
std::expected<CashflowSummary, BankingError> cloud_cashflow_summary(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view from,
    std::string_view to);

// {"incomeCents", "expensesCents", "netCashflowCents", "marginPct", "complete"}.
Json cashflow_summary_json(const CashflowSummary& summary);

// {"score", "factors": [{"name", "score", "weight"}]}; {"score": null, "factors": []} without a
// margin.
Json scale_readiness_json(const CashflowSummary& summary);

}  // namespace mirevast::banking
