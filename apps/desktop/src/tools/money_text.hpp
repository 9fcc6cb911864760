#pragma once
// Amounts in the agent's messages, from integer cents so that no amount is rounded on the way:
// "1234,56 €" and "19,99 USD" for the owner's words, "1234.56" beside the code in an invoice's
// confirmation.

#include <cstdint>
#include <string>
#include <string_view>

namespace mirevast::tools {

// No grouping, two decimals after `separator`: "." gives the machine text, "," the owner's
// (base/money_text.hpp).
std::string cents_text(std::int64_t cents, char separator);

// The amount with "," and the currency trimmed and in capitals; "€" for EUR or none.
std::string amount_text(std::int64_t cents, std::string_view currency);

}  // namespace mirevast::tools
