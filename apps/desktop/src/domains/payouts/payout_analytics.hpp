#pragma once
// The money that came in during one period against an earlier one, from the local store or
// the hosted backend. Every payout of the account whose day lies in a period counts, drafts
// included, currencies added as they are; both ends count, and a period that ends before it
// starts holds nothing. Each of the four days must be a real day of the business years before
// anything is read. A total or change beyond the 64-bit range is refused rather than wrapped.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "base/json.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/payouts/payouts_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::payouts {

struct PayoutPeriods {
  std::string current_from;
  std::string current_to;
  std::string previous_from;
  std::string previous_to;
};

struct PayoutPeriodAnalytics {
  std::int64_t current_total_cents = 0;
  std::int64_t previous_total_cents = 0;
  std::int64_t absolute_change_cents = 0;
  std::optional<double> percentage_change;  // none when the previous total is 0

  bool operator==(const PayoutPeriodAnalytics&) const = default;
};

// The change and its share of the previous total (division before the ×100, unrounded); none
// when the change leaves the 64-bit range.
std::optional<PayoutPeriodAnalytics> compare_totals(std::int64_t current_total_cents,
                                                    std::int64_t previous_total_cents);

// {"currentTotalCents", "previousTotalCents", "absoluteChangeCents", "percentageChange"}.
Json payout_period_analytics_json(const PayoutPeriodAnalytics& analytics);

// From the account's local payouts.
std::expected<PayoutPeriodAnalytics, PayoutsError> local_payout_period_analytics(
    runtime::AppState& state, const PayoutPeriods& periods);

// From the organisation's hosted payouts, each period's total added up by the backend: the
// current period first, the previous one only once that was read.
std::expected<PayoutPeriodAnalytics, PayoutsError> cloud_payout_period_analytics(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const PayoutPeriods& periods);

}  // namespace mirevast::payouts
