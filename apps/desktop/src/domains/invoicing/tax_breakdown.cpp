/*
 * Groups positions by tax rate and adds up net, tax and gross in whole cents. The small-business
 * path ignores the rates of the lines; the standard path collects the distinct rates and goes over
 * the lines once for each. The additions share one overflow flag, which ends up in the result.
 */
#include "domains/invoicing/tax_breakdown.hpp"

#include <algorithm>

namespace mirevast::invoicing {

namespace {

__extension__ typedef __int128 Int128;  // NOLINT: the exact product of two 64-bit values

// Sums that leave the 64-bit range wrap instead of being undefined, and say so.
std::int64_t wrapping_add(std::int64_t a, std::int64_t b, bool& overflowed) {
  std::int64_t sum = 0;
  // The builtin stores the wrapped sum even on overflow, and |= keeps an earlier overflow set
  // through a chain of sums.
  overflowed |= __builtin_add_overflow(a, b, &sum);
  return sum;
}

TaxBreakdown small_business_breakdown(std::span<const TaxableLine> lines) {
  bool overflowed = false;
  std::int64_t net = 0;
  for (const TaxableLine& line : lines) {
    net = wrapping_add(net, line.net_cents, overflowed);
  }
  TaxBreakdown breakdown{{}, net, 0, net, overflowed};
  if (net != 0) {
    breakdown.groups.push_back({0, net, 0, net});
  }
  return breakdown;
}

std::vector<std::int64_t> distinct_rates(std::span<const TaxableLine> lines) {
  std::vector<std::int64_t> rates;
  rates.reserve(lines.size());
  for (const TaxableLine& line : lines) {
    rates.push_back(line.tax_rate_bp);
  }
  // unique only drops neighbouring duplicates, so it needs the sort, which also puts the groups in
  // ascending order.
  std::ranges::sort(rates);
  const auto [first, last] = std::ranges::unique(rates);
  rates.erase(first, last);
  return rates;
}

}  // namespace

std::int64_t tax_of(std::int64_t net_cents, std::int64_t tax_rate_bp) {
  if (net_cents == 0 || tax_rate_bp == 0) {
    return 0;
  }
  const Int128 product = static_cast<Int128>(net_cents) * tax_rate_bp;
  // Division truncates toward zero, so half the divisor is added to the magnitude: -50 cents at
  // 1900 gives (95000 + 5000) / 10000 = 10, hence -10.
  const Int128 rounded = product >= 0 ? (product + 5000) / 10000 : -((-product + 5000) / 10000);
  return static_cast<std::int64_t>(rounded);
}

TaxBreakdown compute_tax_breakdown(std::span<const TaxableLine> lines, bool small_business) {
  if (small_business) {
    return small_business_breakdown(lines);
  }
  const std::vector<std::int64_t> rates = distinct_rates(lines);
  TaxBreakdown breakdown;
  bool& overflowed = breakdown.overflowed;
  breakdown.groups.reserve(rates.size());
  for (const std::int64_t rate : rates) {
    std::int64_t net = 0;
    for (const TaxableLine& line : lines) {
      if (line.tax_rate_bp == rate) {
        net = wrapping_add(net, line.net_cents, overflowed);
      }
    }
    // Two lines of 3 cents at 1900 are taxed as 6 cents, giving 1; rounding each line by itself
    // would give 2.
    const std::int64_t tax = tax_of(net, rate);
    breakdown.groups.push_back({rate, net, tax, wrapping_add(net, tax, overflowed)});
    breakdown.net_cents = wrapping_add(breakdown.net_cents, net, overflowed);
    breakdown.tax_cents = wrapping_add(breakdown.tax_cents, tax, overflowed);
  }
  breakdown.gross_cents = wrapping_add(breakdown.net_cents, breakdown.tax_cents, overflowed);
  return breakdown;
}

}  // namespace mirevast::invoicing
