/*
 * Splits a rate's magnitude into whole percent and hundredths and prints them with a decimal
 * comma, the sign kept apart.
 */
#include "domains/invoicing/money_format.hpp"

#include <fmt/format.h>

namespace mirevast::invoicing {

std::string format_tax_rate(std::int64_t basis_points) {
  // Negated as unsigned, since negating the lowest int64 would overflow.
  const std::uint64_t rate = basis_points < 0 ? 0 - static_cast<std::uint64_t>(basis_points)
                                              : static_cast<std::uint64_t>(basis_points);
  const std::string sign = basis_points < 0 ? "-" : "";
  const std::uint64_t whole = rate / 100;
  const std::uint64_t rest = rate % 100;
  if (rest == 0) {
    return fmt::format("{}{} %", sign, whole);
  }
  if (rest % 10 == 0) {
    return fmt::format("{}{},{} %", sign, whole, rest / 10);
  }
  // The padding keeps 1905 as "19,05 %".
  return fmt::format("{}{},{:02} %", sign, whole, rest);
}

}  // namespace mirevast::invoicing
