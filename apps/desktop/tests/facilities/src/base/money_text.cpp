/*
 * Writes cents as an amount with a decimal comma: 1205 becomes 12,05.
 */
#include "base/money_text.hpp"

std::string amount(long cents) {
  return fmt::format("{},{:02}", cents / 100, cents % 100);
}
