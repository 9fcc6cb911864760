#pragma once
// Tax rates as a German invoice prints them: "19 %", "7,5 %". Pure; the PDF of local and hosted
// invoices alike (amounts: base/money_text.hpp).

#include <cstdint>
#include <string>

namespace mirevast::invoicing {

// Basis points as a percentage with as few decimals as it needs: 1900 "19 %", 750 "7,5 %",
// 1925 "19,25 %".
std::string format_tax_rate(std::int64_t basis_points);

}  // namespace mirevast::invoicing
