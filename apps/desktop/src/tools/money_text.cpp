#include "tools/money_text.hpp"

#include <fmt/format.h>

#include "base/unicode_space.hpp"

namespace mirevast::tools {

std::string cents_text(std::int64_t cents, char separator) {
  const std::uint64_t magnitude =
      cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  return fmt::format("{}{}{}{:02}", cents < 0 ? "-" : "", magnitude / 100, separator,
                     magnitude % 100);
}

std::string amount_text(std::int64_t cents, std::string_view currency) {
  std::string code(base::trim_white_space(currency));
  for (char& c : code) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  const std::string amount = cents_text(cents, ',');
  if (code.empty() || code == "EUR") {
    return amount + " €";
  }
  return amount + " " + code;
}

}  // namespace mirevast::tools
