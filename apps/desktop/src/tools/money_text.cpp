/*
 * Writes integer cents as text through the shared money formatters; 1999 with " usd " gives "19,99
 * USD".
 */
#include "tools/money_text.hpp"

#include "base/money_text.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::tools {

std::string cents_text(std::int64_t cents, char separator) {
  return separator == '.' ? base::machine_money_amount(cents)
                          : base::format_money_amount(cents, base::Grouping::none);
}

std::string amount_text(std::int64_t cents, std::string_view currency) {
  std::string code(base::trim_white_space(currency));
  for (char& c : code) {
    // Only a to z are raised; other bytes stay as they are.
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  const std::string amount = cents_text(cents, ',');
  // Compared after trimming and raising, so " eur " gives "€" too.
  if (code.empty() || code == "EUR") {
    return amount + " €";
  }
  return amount + " " + code;
}

}  // namespace mirevast::tools
