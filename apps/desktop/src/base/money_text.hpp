#pragma once
// Amounts in cents as a German reader writes them: "1.234,56 €", "12,34 USD". Pure; the invoice
// page and the chat's shop answer alike.

#include <cstdint>
#include <string>
#include <string_view>

namespace mirevast::base {

// Thousands grouped with ".", two decimals after ","; the unit "€" for "EUR", otherwise the
// currency text as given (nothing trails an empty one). The smallest 64-bit amount prints too.
std::string format_money(std::int64_t cents, std::string_view currency);

// The amount alone in that form: "-1.234,56".
std::string format_money_amount(std::int64_t cents);

}  // namespace mirevast::base
