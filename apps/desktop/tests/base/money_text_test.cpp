// Amounts in hundredths as German text (grouped thousands or none, a decimal comma, the
// currency's unit) and as machine text.

#include "base/money_text.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace mirevast::base {
namespace {

// Formats amounts given in hundredths, with and without a currency, and plain counts. The cases
// centre on signs, on group borders and on the ends of the 64-bit range.
TEST(MoneyText, GroupsThousandsAndNamesTheCurrency) {
  struct Case {
    std::int64_t cents;
    const char* currency;
    const char* expected;
  };
  // For -5 the whole part is 0, so the sign must be written separately or it would be lost. An
  // empty currency leaves out the space as well, and "eur" in small letters is printed as given
  // instead of becoming the euro sign. The smallest 64-bit value has no positive counterpart in 64
  // bits, so it cannot simply be negated there.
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

TEST(MoneyText, TheSameAmountsUngroupedAndForMachines) {
  struct Case {
    Hundredths amount;
    const char* german;
    const char* ungrouped;
    const char* machine;
  };
  // Held as Hundredths so that the doubling below is done in that wider type; the result, minus 2
  // to the power of 64, does not fit in 64 bits.
  const Hundredths smallest = std::numeric_limits<std::int64_t>::min();
  const Case cases[] = {
      {123456, "1.234,56", "1234,56", "1234.56"},
      {-5, "-0,05", "-0,05", "-0.05"},
      {0, "0,00", "0,00", "0.00"},
      {100'000'000, "1.000.000,00", "1000000,00", "1000000.00"},
      {smallest, "-92.233.720.368.547.758,08", "-92233720368547758,08", "-92233720368547758.08"},
      // A difference of two 64-bit sums still prints whole.
      {smallest * 2, "-184.467.440.737.095.516,16", "-184467440737095516,16",
       "-184467440737095516.16"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_money_amount(c.amount), c.german) << c.machine;
    EXPECT_EQ(format_money_amount(c.amount, Grouping::none), c.ungrouped) << c.machine;
    EXPECT_EQ(machine_money_amount(c.amount), c.machine);
  }
}

// The minus sign does not count as a digit when grouping, so -1234 becomes "-1.234", and 999 gets
// no separator.
TEST(MoneyText, CountsAreGroupedByThousands) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},          {999, "999"},
      {1000, "1.000"},   {100'000, "100.000"},
      {-1234, "-1.234"}, {std::numeric_limits<std::int64_t>::min(), "-9.223.372.036.854.775.808"},
  };
  for (const auto& [count, text] : cases) {
    EXPECT_EQ(format_count(count), text);
  }
}

}  // namespace
}  // namespace mirevast::base
