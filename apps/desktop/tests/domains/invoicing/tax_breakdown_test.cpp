// The tax breakdown per rate: one rounding per rate on the summed net, half away from zero, and
// the small-business rule, which charges no tax.

#include "domains/invoicing/tax_breakdown.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace mirevast::invoicing {
namespace {

// Feeds lists of net amounts and rates to compute_tax_breakdown and compares groups and sums in
// one go, then takes it and tax_of to the edge of 64 bits. Amounts are cents and rates hundredths
// of a percent, so 1900 is 19 %. An expected breakdown lists its groups, each as rate, net, tax
// and gross, and then the total net, tax and gross.
struct BreakdownCase {
  const char* name;
  std::vector<TaxableLine> lines;
  bool small_business;
  TaxBreakdown expected;
};

TEST(TaxBreakdown, GroupsByRateAndRoundsOncePerGroup) {
  // Groups come in ascending rate order, whatever the order of the lines. 1000 + 2050 at 1900 is
  // 3050, whose tax of 579.5 becomes 580; two lines of 1050 give 399 on their sum, not 200 + 200.
  // A small business gets a single group at rate 0, and none when its net is zero.
  const std::vector<BreakdownCase> cases = {
      {"mixed rates",
       {{1000, 1900}, {150, 700}, {2050, 1900}},
       false,
       {{{700, 150, 11, 161}, {1900, 3050, 580, 3630}}, 3200, 591, 3791}},
      {"the same lines, small business",
       {{1000, 1900}, {150, 700}, {2050, 1900}},
       true,
       {{{0, 3200, 0, 3200}}, 3200, 0, 3200}},
      {"negative half cent", {{-150, 700}}, false, {{{700, -150, -11, -161}}, -150, -11, -161}},
      {"one group, not two rounded lines",
       {{1050, 1900}, {1050, 1900}},
       false,
       {{{1900, 2100, 399, 2499}}, 2100, 399, 2499}},
      {"1050 at 19 %", {{1050, 1900}}, false, {{{1900, 1050, 200, 1250}}, 1050, 200, 1250}},
      {"0.57 rounds up", {{3, 1900}}, false, {{{1900, 3, 1, 4}}, 3, 1, 4}},
      {"0.38 rounds down", {{2, 1900}}, false, {{{1900, 2, 0, 2}}, 2, 0, 2}},
      {"no lines", {}, false, {{}, 0, 0, 0}},
      {"no lines, small business", {}, true, {{}, 0, 0, 0}},
      {"small business summing to zero", {{500, 1900}, {-500, 700}}, true, {{}, 0, 0, 0}},
      {"a rate whose net is zero still has its group",
       {{500, 1900}, {-500, 1900}},
       false,
       {{{1900, 0, 0, 0}}, 0, 0, 0}},
      {"rate 0 first, a negative rate before it",
       {{1000, 1900}, {300, 0}, {200, -500}, {400, 1900}},
       false,
       {{{-500, 200, -10, 190}, {0, 300, 0, 300}, {1900, 1400, 266, 1666}}, 1900, 256, 2156}},
  };
  for (const BreakdownCase& c : cases) {
    EXPECT_EQ(compute_tax_breakdown(c.lines, c.small_business), c.expected) << c.name;
  }
}

TEST(TaxBreakdown, ASumThatWrapsMarksTheBreakdown) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  using Lines = std::vector<TaxableLine>;
  for (bool small_business : {false, true}) {
    // At rate 0 there is no tax, so only the sum of the nets can leave the range: kMax + 1 does,
    // kMax - 1 does not.
    EXPECT_TRUE(compute_tax_breakdown(Lines{{kMax, 0}, {1, 0}}, small_business).overflowed);
    EXPECT_FALSE(compute_tax_breakdown(Lines{{kMax, 0}, {-1, 0}}, small_business).overflowed);
  }
  // The tax itself pushes the gross past the range.
  EXPECT_TRUE(compute_tax_breakdown(Lines{{kMax - 1, 1900}}, false).overflowed);
}

TEST(TaxBreakdown, FormsTheProductInOneHundredTwentyEightBits) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  // kMax × 10000 / 10000 overflows 64 bits in the middle, not at the end.
  EXPECT_EQ(tax_of(kMax, 10000), kMax);
  // kMax is odd, so halving it drops one and doubling gives kMax - 1.
  EXPECT_EQ(tax_of(kMax / 2, 20000), kMax - 1);
  EXPECT_EQ(tax_of(-kMax, 10000), -kMax);
}

}  // namespace
}  // namespace mirevast::invoicing
