#include "base/money_text.hpp"

#include <fmt/format.h>

#include "base/unicode_space.hpp"

namespace mirevast::base {

namespace {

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

std::string format_money_amount(std::int64_t cents) {
  const std::uint64_t amount =
      cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  return fmt::format("{}{},{:02}", cents < 0 ? "-" : "", grouped(amount / 100), amount % 100);
}

std::string format_money(std::int64_t cents, std::string_view currency) {
  std::string text = format_money_amount(cents);
  const std::string_view unit = currency == "EUR" ? std::string_view("€") : currency;
  text += ' ';
  text += unit;
  return std::string(trim_white_space_end(text));
}

}  // namespace mirevast::base
