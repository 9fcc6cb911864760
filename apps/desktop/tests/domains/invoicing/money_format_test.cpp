// Tax rates as the invoice page prints them.

#include "domains/invoicing/money_format.hpp"

#include <gtest/gtest.h>

namespace mirevast::invoicing {
namespace {

// Checks that format_tax_rate turns basis points into a percentage with a decimal comma and no
// needless zeros: 750 becomes "7,5 %", 1925 "19,25 %" and 1900 plain "19 %".
TEST(MoneyFormat, WritesRatesWithTheDecimalsTheyNeed) {
  struct Case {
    std::int64_t basis_points;
    const char* expected;
  };
  const Case cases[] = {{1900, "19 %"}, {750, "7,5 %"}, {1925, "19,25 %"}, {5, "0,05 %"},
                        {0, "0 %"},     {700, "7 %"},   {-750, "-7,5 %"}};
  for (const Case& c : cases) {
    EXPECT_EQ(format_tax_rate(c.basis_points), c.expected) << c.basis_points;
  }
}

}  // namespace
}  // namespace mirevast::invoicing
