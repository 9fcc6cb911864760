#pragma once
// The German refusals of a value the caller gave that several domains check alike: a currency
// that is no ISO code, a day that is no real date. The value is quoted cleaned and cut
// (base/echoed_value.hpp), so a refusal stays one short line whatever was sent.

#include <string>
#include <string_view>

namespace mirevast::commands {

// "„eur€“ ist kein gültiger Währungscode (ISO 4217)."
std::string invalid_currency_text(std::string_view given);

// "„2026-02-30“ ist kein gültiges Datum. Erwartet wird ein echter Tag im Format JJJJ-MM-TT."
std::string invalid_day_text(std::string_view given);

}  // namespace mirevast::commands
