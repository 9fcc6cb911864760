#pragma once
// The one computation of an invoice's amounts per tax rate: net, tax and gross of each rate and
// the three totals. Stored totals, drafts, the printed tax rows and the XRechnung all come from
// here, so every view of an invoice adds up to the same cents. Tax is rounded once per rate, on
// the rate's summed net, half away from zero; under the small-business rule (§ 19 UStG) there
// is no tax at all. Pure; callable from any thread.

#include <cstdint>
#include <span>
#include <vector>

namespace mirevast::invoicing {

struct TaxableLine {
  std::int64_t net_cents = 0;
  std::int64_t tax_rate_bp = 0;  // 1900 is 19 %
};

struct TaxRateGroup {
  std::int64_t tax_rate_bp = 0;
  std::int64_t net_cents = 0;
  std::int64_t tax_cents = 0;
  std::int64_t gross_cents = 0;

  bool operator==(const TaxRateGroup&) const = default;
};

struct TaxBreakdown {
  std::vector<TaxRateGroup> groups;  // each rate once, ascending
  std::int64_t net_cents = 0;
  std::int64_t tax_cents = 0;
  std::int64_t gross_cents = 0;
  // A sum left the 64-bit range and wrapped; no new invoice is made of such a breakdown.
  bool overflowed = false;

  bool operator==(const TaxBreakdown&) const = default;
};

// Standard rule: one group per distinct rate. Small business: one group at rate 0 holding the
// whole net, or none when the nets add up to 0. Sums wrap like two's-complement 64-bit sums,
// and a wrapped one marks the breakdown as overflowed.
TaxBreakdown compute_tax_breakdown(std::span<const TaxableLine> lines, bool small_business);

// net × rate / 10000, rounded half away from zero, on the exact 128-bit product.
std::int64_t tax_of(std::int64_t net_cents, std::int64_t tax_rate_bp);

}  // namespace mirevast::invoicing
