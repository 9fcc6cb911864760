#pragma once
// The bound of every amount of money the system takes in: a payout, a subscription's price, an
// invoice's position and total. Far above any real amount, far below the 64-bit range, so that
// the sums of a year's records stay exact and a hostile 2^63 − 1 is refused where it comes in
// instead of wrapping a total later.

#include <cstdint>

namespace mirevast::base {

// 10^13 cents, a hundred billion euros.
inline constexpr std::int64_t kMaxAmountCents = 10'000'000'000'000;

constexpr bool within_amount_limit(std::int64_t cents) {
  return cents >= -kMaxAmountCents && cents <= kMaxAmountCents;
}

}  // namespace mirevast::base
