// Amounts in cents as German text: grouped thousands, a decimal comma and the currency's unit.

#include "base/money_text.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace mirevast::base {
namespace {

TEST(MoneyText, GroupsThousandsAndNamesTheCurrency) {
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

}  // namespace
}  // namespace mirevast::base
