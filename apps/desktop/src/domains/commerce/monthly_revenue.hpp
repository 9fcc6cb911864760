#pragma once
// The monthly recurring revenue of customer subscriptions, local or hosted: each active
// subscription's amount brought to one month, then added up. A sum over several currencies
// would be a figure in no currency, and one past the 64-bit range would wrap: both are refused
// rather than shown.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "domains/commerce/commerce_error.hpp"

namespace mirevast::commerce {

// One active subscription as the sum sees it.
struct RecurringAmount {
  std::int64_t amount_cents = 0;
  std::string interval;
  std::string currency;
};

// "monthly": the amount; "yearly": a twelfth, truncated toward zero; any other text: 0.
std::int64_t monthly_equivalent_cents(std::int64_t amount_cents, std::string_view interval);

// 0 for no subscriptions; total_too_large or mixed_currencies otherwise refused.
std::expected<std::int64_t, CommerceError> sum_monthly_recurring_cents(
    std::span<const RecurringAmount> active);

}  // namespace mirevast::commerce
