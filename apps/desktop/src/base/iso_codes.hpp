#pragma once
// The code lists an electronic invoice must use: ISO 3166-1 alpha-2 countries and ISO 4217
// currencies, in the edition the EN 16931 validation artefacts check (including "1A", Kosovo,
// and "XI", Northern Ireland). A code is compared exactly: upper case, no blanks. Every amount
// the system stores names its currency from the same list.

#include <string_view>

namespace mirevast::base {

bool is_iso_country_code(std::string_view code);
bool is_iso_currency_code(std::string_view code);

}  // namespace mirevast::base
