// Amounts and rates as the invoice page prints them.

#include "domains/invoicing/money_format.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace mirevast::invoicing {
namespace {

TEST(MoneyFormat, GroupsThousandsAndNamesTheCurrency) {
  struct Case {
    std::int64_t cents;
    const char* currency;
    const char* expected;
  };
  const Case cases[] = {
      {123456, "EUR", "1.234,56 €"},
      {-5, "EUR", "-0,05 €"},
      {100'000'000, "USD", "1.000.000,00 USD"},
      {0, "EUR", "0,00 €"},
      {99, "EUR", "0,99 €"},
      {100000, "EUR", "1.000,00 €"},
      {123456, "", "1.234,56"},
      {-123456789, "eur", "-1.234.567,89 eur"},
      {std::numeric_limits<std::int64_t>::min(), "EUR", "-92.233.720.368.547.758,08 €"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_money(c.cents, c.currency), c.expected) << c.cents;
  }
}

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
