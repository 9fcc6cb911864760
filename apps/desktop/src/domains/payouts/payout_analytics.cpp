/*
 * Compares the payouts of two periods, from the local database or from the cloud. Both ways check
 * the four days, get one total per period and pass the two to compare_totals, so they differ only
 * in where the totals come from. A total or a difference that does not fit into 64 bits travels as
 * an empty optional and ends as total_too_large, never as a wrapped number.
 */
#include "domains/payouts/payout_analytics.hpp"

#include <cstdlib>

#include "base/try.hpp"
#include "cloud/column_sums.hpp"
#include "cloud/organization.hpp"
#include "cloud/rest_query.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/payouts/payout_values.hpp"
#include "domains/payouts/payouts_cloud.hpp"
#include "domains/payouts/payouts_store.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::payouts {

namespace {

// The backend's own sum of the period, in one request; the period's rows read and added here
// where the backend does not add up in reads. None when they add up beyond the 64-bit range.
std::expected<std::optional<std::int64_t>, cloud::CloudError> cloud_period_total(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view from,
    std::string_view to) {
  // The sum is limited to this organisation by the filter below, so it has to be known before the
  // request.
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  // Both ends of the period count: January 2025 becomes
  // occurred_on=gte.2025-01-01&occurred_on=lte.2025-01-31. Without grouping there is a single sum
  // to read.
  auto sums = cloud::fetch_column_sums(
      settings, access_token,
      {.table = "payouts",
       .column = "amount_cents",
       .grouped_by = std::nullopt,
       .filters = cloud::eq_filter("organization_id", organization) + "&occurred_on=gte." +
                  cloud::percent_encode(from) + "&occurred_on=lte." + cloud::percent_encode(to)});
  if (sums) {
    // No sum at all means that the period holds no payouts, which counts as 0.
    return sums->empty() ? 0 : sums->front().sum;
  }
  // Only a backend that refuses sums leads to reading the rows. Other failures are passed on,
  // since a second request would not answer them.
  if (!cloud::refuses_sums(sums.error())) {
    return std::unexpected(std::move(sums).error());
  }
  MIREVAST_TRY(const auto rows, fetch_cloud_payouts_for_period(settings, access_token, from, to));
  std::int64_t total = 0;
  for (const PayoutRow& row : rows) {
    // The builtin returns true when the sum does not fit. A plain addition would be undefined
    // behaviour for signed numbers.
    if (__builtin_add_overflow(total, row.amount_cents, &total)) {
      return std::nullopt;
    }
  }
  return total;
}

// Every bound a real day, so that a text of any other form never reads as a period that holds
// nothing.
std::expected<void, PayoutsError> check_periods(const PayoutPeriods& periods) {
  // Goes over pointers so that the four texts are not copied; the first bad day ends the check.
  for (const std::string* day :
       {&periods.current_from, &periods.current_to, &periods.previous_from, &periods.previous_to}) {
    MIREVAST_TRY(check_range_day(*day));
  }
  return {};
}

}  // namespace

std::optional<PayoutPeriodAnalytics> compare_totals(std::int64_t current_total_cents,
                                                    std::int64_t previous_total_cents) {
  PayoutPeriodAnalytics analytics{current_total_cents, previous_total_cents, 0, std::nullopt};
  if (__builtin_sub_overflow(current_total_cents, previous_total_cents,
                             &analytics.absolute_change_cents)) {
    return std::nullopt;
  }
  // A previous total of 0 has no percentage, so the field stays empty. Dividing by the absolute
  // value keeps the sign of the change: from -10000 to 5000 is 15000 cents and +150 percent, where
  // the signed total would give -150.
  if (previous_total_cents != 0) {
    analytics.percentage_change = static_cast<double>(analytics.absolute_change_cents) /
                                  std::abs(static_cast<double>(previous_total_cents)) * 100.0;
  }
  return analytics;
}

// A missing percentage is written as null instead of being left out, so the reader finds the same
// four members each time.
Json payout_period_analytics_json(const PayoutPeriodAnalytics& analytics) {
  return Json{{"currentTotalCents", analytics.current_total_cents},
              {"previousTotalCents", analytics.previous_total_cents},
              {"absoluteChangeCents", analytics.absolute_change_cents},
              {"percentageChange", or_null(analytics.percentage_change)}};
}

// The days are checked before the scope and the connection are asked for. Both sums are read over
// the same connection and in the same scope.
std::expected<PayoutPeriodAnalytics, PayoutsError> local_payout_period_analytics(
    runtime::AppState& state, const PayoutPeriods& periods) {
  MIREVAST_TRY(check_periods(periods));
  MIREVAST_TRY(const std::string scope, from_result(account::require_write_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(const auto current,
               from_result(sum_payouts_in_range(connection.get(), scope, periods.current_from,
                                                periods.current_to)));
  MIREVAST_TRY(const auto previous,
               from_result(sum_payouts_in_range(connection.get(), scope, periods.previous_from,
                                                periods.previous_to)));
  // Compared only if both sums exist. An overflow in either sum or in their difference gives the
  // same empty value and so the same error.
  const auto compared = current && previous ? compare_totals(*current, *previous) : std::nullopt;
  if (!compared) {
    return std::unexpected(payouts_error(PayoutsError::Kind::total_too_large));
  }
  return *compared;
}

// Takes the settings and token from the caller instead of the application state, so the sign-in
// has to be settled before the call. Each period is summed by its own requests, and either may
// fall back to reading rows.
std::expected<PayoutPeriodAnalytics, PayoutsError> cloud_payout_period_analytics(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const PayoutPeriods& periods) {
  MIREVAST_TRY(check_periods(periods));
  MIREVAST_TRY(const auto current,
               from_result(cloud_period_total(settings, access_token, periods.current_from,
                                              periods.current_to)));
  MIREVAST_TRY(const auto previous,
               from_result(cloud_period_total(settings, access_token, periods.previous_from,
                                              periods.previous_to)));
  const auto compared = current && previous ? compare_totals(*current, *previous) : std::nullopt;
  if (!compared) {
    return std::unexpected(payouts_error(PayoutsError::Kind::total_too_large));
  }
  return *compared;
}

}  // namespace mirevast::payouts
