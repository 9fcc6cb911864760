#include "domains/banking/statement/statement_amount.hpp"

#include <algorithm>
#include <string>

#include "base/unicode_space.hpp"

namespace mirevast::banking {

namespace {

// Every occurrence of `part` removed in one pass.
std::string without(std::string_view text, std::string_view part) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, part.size()) == part) {
      i += part.size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

// The number with '.' as its only decimal point, whichever separator the cell used.
std::string with_decimal_point(std::string number) {
  const std::size_t last = number.find_last_of(",.");
  if (last == std::string::npos) {
    return number;
  }
  const char decimal = number[last];
  const char grouping = decimal == ',' ? '.' : ',';
  if (decimal == '.' && number.find(grouping) == std::string::npos) {
    return number;
  }
  std::erase(number, grouping);
  std::ranges::replace(number, decimal, '.');
  return number;
}

bool all_digits(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Digits with at most one '.', at least one digit: the magnitude in cents, or none beyond the
// limit.
std::optional<std::int64_t> decimal_cents(std::string_view number) {
  const std::size_t point = number.find('.');
  std::string_view whole = number.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : number.substr(point + 1);
  if (!all_digits(whole) || !all_digits(fraction) || whole.size() + fraction.size() == 0) {
    return std::nullopt;
  }
  whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size()));
  // Fourteen digits of euros still fit in the cents' arithmetic; the limit decides the rest.
  if (whole.size() > 14) {
    return std::nullopt;
  }
  std::int64_t cents = 0;
  for (const char c : whole) {
    cents = cents * 10 + (c - '0');
  }
  for (std::size_t i = 0; i < 2; ++i) {
    cents = cents * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  }
  if (fraction.size() > 2 && fraction[2] >= '5') {
    ++cents;
  }
  if (cents > kMaxAmountCents) {
    return std::nullopt;
  }
  return cents;
}

}  // namespace

std::optional<std::int64_t> parse_statement_amount(std::string_view cell) {
  const std::string bare =
      base::without_white_space(without(without(base::trim_white_space(cell), "€"), "EUR"));
  if (bare.empty()) {
    return std::nullopt;
  }
  const bool negative = bare.front() == '-';
  std::string_view number = bare;
  number.remove_prefix(std::min(number.find_first_not_of('-'), number.size()));
  number.remove_prefix(std::min(number.find_first_not_of('+'), number.size()));
  const auto cents = decimal_cents(with_decimal_point(std::string(number)));
  if (!cents) {
    return std::nullopt;
  }
  return negative ? -*cents : *cents;
}

}  // namespace mirevast::banking
