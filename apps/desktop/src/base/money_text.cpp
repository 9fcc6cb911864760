/*
 * Writes amounts in hundredths and plain counts as decimal text, in integer arithmetic throughout,
 * so nothing is rounded. The sign is set aside and the digits come from the unsigned magnitude;
 * the public functions differ in decimal mark, grouping and unit.
 */
#include "base/money_text.hpp"

#include <fmt/format.h>

#include "base/unicode_space.hpp"

namespace mirevast::base {

namespace {

__extension__ typedef unsigned __int128 Magnitude;  // NOLINT

std::string whole_digits(Magnitude value, Grouping grouping) {
  std::string text;
  int placed = 0;
  do {
    // Digits are placed from the right, with a dot before the 4th, the 7th and so on: 1234567
    // becomes 1.234.567, while 123 gets none.
    if (grouping == Grouping::thousands && placed > 0 && placed % 3 == 0) {
      text.insert(text.begin(), '.');
    }
    text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
    ++placed;
  } while (value != 0);
  return text;
}

std::string amount_text(Hundredths amount, char decimal_mark, Grouping grouping) {
  // Negating in the unsigned type gives the right magnitude even for the lowest value, which has
  // no positive counterpart in its signed type.
  const Magnitude size =
      amount < 0 ? Magnitude{0} - static_cast<Magnitude>(amount) : static_cast<Magnitude>(amount);
  // The sign is taken from the amount because the whole part may be 0: -5 with a comma gives
  // -0,05.
  return fmt::format("{}{}{}{:02}", amount < 0 ? "-" : "", whole_digits(size / 100, grouping),
                     decimal_mark, static_cast<unsigned>(size % 100));
}

}  // namespace

std::string format_money_amount(Hundredths amount, Grouping grouping) {
  return amount_text(amount, ',', grouping);
}

std::string format_money(std::int64_t cents, std::string_view currency) {
  std::string text = format_money_amount(cents);
  const std::string_view unit = currency == "EUR" ? std::string_view("€") : currency;
  text += ' ';
  text += unit;
  // With an empty currency the text ends in a blank, which is trimmed here.
  return std::string(trim_white_space_end(text));
}

std::string machine_money_amount(Hundredths amount) {
  return amount_text(amount, '.', Grouping::none);
}

std::string format_count(std::int64_t count) {
  const Magnitude size =
      count < 0 ? Magnitude{0} - static_cast<Magnitude>(count) : static_cast<Magnitude>(count);
  return (count < 0 ? "-" : "") + whole_digits(size, Grouping::thousands);
}

}  // namespace mirevast::base
