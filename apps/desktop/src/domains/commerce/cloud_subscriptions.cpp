/*
 * Fetches the subscription rows, hands a failed fetch back as a commerce error before anything is
 * summed, and otherwise adds up the monthly cents of the active rows.
 */
#include "domains/commerce/cloud_subscriptions.hpp"

#include "base/try.hpp"
#include "domains/commerce/commerce_cloud.hpp"
#include "domains/commerce/monthly_revenue.hpp"

namespace mirevast::commerce {

std::expected<std::int64_t, CommerceError> cloud_monthly_recurring_cents(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  MIREVAST_TRY(const auto rows,
               from_result(fetch_cloud_customer_subscription_rows(settings, access_token)));
  return sum_monthly_recurring_cents(active_amounts(rows));
}

}  // namespace mirevast::commerce
