/*
 * Builds refusal texts, passing the caller's value through base::echoed_value before it goes
 * between the quotation marks; neither function checks the value itself.
 */
#include "commands/value_refusals.hpp"

#include <fmt/format.h>

#include "base/echoed_value.hpp"

namespace mirevast::commands {

std::string invalid_currency_text(std::string_view given) {
  return fmt::format("„{}“ ist kein gültiger Währungscode (ISO 4217).", base::echoed_value(given));
}

std::string invalid_day_text(std::string_view given) {
  return fmt::format(
      "„{}“ ist kein gültiges Datum. Erwartet wird ein echter Tag im Format JJJJ-MM-TT.",
      base::echoed_value(given));
}

}  // namespace mirevast::commands
