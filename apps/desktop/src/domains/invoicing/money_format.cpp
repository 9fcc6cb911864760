#include "domains/invoicing/money_format.hpp"

#include <fmt/format.h>

#include "base/unicode_space.hpp"

namespace mirevast::invoicing {

namespace {

std::uint64_t magnitude(std::int64_t value) {
  return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

std::string grouped(std::uint64_t whole) {
  const std::string digits = std::to_string(whole);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      out += '.';
    }
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string format_money(std::int64_t cents, std::string_view currency) {
  const std::uint64_t amount = magnitude(cents);
  std::string text =
      fmt::format("{}{},{:02}", cents < 0 ? "-" : "", grouped(amount / 100), amount % 100);
  const std::string_view unit = currency == "EUR" ? std::string_view("€") : currency;
  text += ' ';
  text += unit;
  return std::string(base::trim_white_space_end(text));
}

std::string format_tax_rate(std::int64_t basis_points) {
  const std::uint64_t rate = magnitude(basis_points);
  const std::string sign = basis_points < 0 ? "-" : "";
  const std::uint64_t whole = rate / 100;
  const std::uint64_t rest = rate % 100;
  if (rest == 0) {
    return fmt::format("{}{} %", sign, whole);
  }
  if (rest % 10 == 0) {
    return fmt::format("{}{},{} %", sign, whole, rest / 10);
  }
  return fmt::format("{}{},{:02} %", sign, whole, rest);
}

}  // namespace mirevast::invoicing
