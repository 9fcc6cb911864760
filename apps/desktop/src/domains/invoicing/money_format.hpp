#pragma once
// Amounts and tax rates as a German invoice prints them: "1.234,56 €", "19 %", "7,5 %". Pure;
// the PDF of local and hosted invoices alike.

#include <cstdint>
#include <string>
#include <string_view>

namespace mirevast::invoicing {

// Thousands grouped with ".", two decimals after ","; the unit "€" for "EUR", otherwise the
// currency text as given (nothing trails an empty one). The smallest 64-bit amount prints too.
std::string format_money(std::int64_t cents, std::string_view currency);

// Basis points as a percentage with as few decimals as it needs: 1900 "19 %", 750 "7,5 %",
// 1925 "19,25 %".
std::string format_tax_rate(std::int64_t basis_points);

}  // namespace mirevast::invoicing
