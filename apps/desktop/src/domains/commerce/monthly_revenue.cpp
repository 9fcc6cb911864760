/*
 * Brings each amount to one month and adds it up in a single pass that ends at the first differing
 * currency or overflow.
 */
#include "domains/commerce/monthly_revenue.hpp"

namespace mirevast::commerce {

std::int64_t monthly_equivalent_cents(std::int64_t amount_cents, std::string_view interval) {
  if (interval == "monthly") {
    return amount_cents;
  }
  if (interval == "yearly") {
    // Each amount is truncated before the sum: 1000 a year counts as 83, and two such
    // subscriptions as 166.
    return amount_cents / 12;
  }
  return 0;
}

std::expected<std::int64_t, CommerceError> sum_monthly_recurring_cents(
    std::span<const RecurringAmount> active) {
  std::int64_t sum = 0;
  for (const RecurringAmount& subscription : active) {
    // The first entry sets the currency. An empty list never enters the loop, so front() is not
    // called on it.
    if (subscription.currency != active.front().currency) {
      return std::unexpected(commerce_error(CommerceError::Kind::mixed_currencies));
    }
    const std::int64_t monthly =
        monthly_equivalent_cents(subscription.amount_cents, subscription.interval);
    if (__builtin_add_overflow(sum, monthly, &sum)) {
      return std::unexpected(commerce_error(CommerceError::Kind::total_too_large));
    }
  }
  return sum;
}

}  // namespace mirevast::commerce
