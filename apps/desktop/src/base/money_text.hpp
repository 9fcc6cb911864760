#pragma once
// Amounts in hundredths (cents, or basis points) in the two forms the program writes them: the
// German display a reader sees ("1.234,56 €", "12,34 USD", in sentences also ungrouped
// "1234,56") and the machine text that files and peers read ("1234.56": XRechnung, the brain's
// facts), and a whole count in the display's grouping ("100.000"). Every amount of the program is
// written here, so that no two places round or group differently. Pure.

#include <cstdint>
#include <string>
#include <string_view>

namespace mirevast::base {

// Wide enough for a difference of two 64-bit sums.
__extension__ typedef __int128 Hundredths;  // NOLINT

enum class Grouping {
  thousands,  // "1.234.567,89"
  none,       // "1234567,89"
};

// The amount alone, German: two decimals after ",", a leading "-" for a negative amount.
std::string format_money_amount(Hundredths amount, Grouping grouping = Grouping::thousands);

// Thousands grouped, with the unit "€" for "EUR", otherwise the currency text as given (nothing
// trails an empty one). The smallest 64-bit amount prints too.
std::string format_money(std::int64_t cents, std::string_view currency);

// For machines: two decimals after ".", no grouping: 123456 "1234.56", -5 "-0.05".
std::string machine_money_amount(Hundredths amount);

// A count for a reader, thousands grouped: 100000 "100.000", -1234 "-1.234".
std::string format_count(std::int64_t count);

}  // namespace mirevast::base
