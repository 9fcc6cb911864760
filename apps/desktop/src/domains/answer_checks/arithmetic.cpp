/*
 * Lower-cases a message, runs three regex passes over it (percentage of an amount, two operands,
 * change in percent) and gives an answer only when the passes together yield exactly one result.
 * Each pass appends to the same vector, and a match that is unreadable or not a calculation adds
 * nothing. The passes read their numbers with parse_amount_token, which decides between grouping
 * points and decimal points before read_decimal converts the digits. format_amount_de goes the
 * other way, from a double to German notation rounded to cents.
 */
#include "domains/answer_checks/arithmetic.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/money_text.hpp"
#include "base/regex_pattern.hpp"
#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::answer_checks {

namespace {

// Each number is a digit followed by digits, points and commas; parse_amount_token decides
// what it means.
constexpr std::string_view kPercentOf = R"((\d[\d.,]*)\s*(?:%|prozent)\s+(?:von|of)\s+(\d[\d.,]*))";
// The letter operators need a word boundary on both sides, so "3 x 4" matches while "3x4" does
// not. Upper-case forms are covered because the passes search the lower-cased message.
constexpr std::string_view kTwoOperand =
    R"((\d[\d.,]*)\s*(×|\*|\bx\b|\bmal\b|\+|\bplus\b|-|−|\bminus\b|:|/|\bgeteilt durch\b)\s*(\d[\d.,]*))";
constexpr std::string_view kPercentChange = R"(von\s+(\d[\d.,]*)\s*€?\s+auf\s+(\d[\d.,]*))";

// Without one of these the message asks no sum: "10-12 Uhr" or "2024/17" only look like one.
constexpr std::array<std::string_view, 5> kArithmeticCues = {"=", "was ist", "wie viel", "rechne",
                                                             "berechne"};

// Compiled on the first call and kept for the life of the process, as are the two patterns below.
const base::RegexPattern& percent_of_pattern() {
  static const base::RegexPattern pattern(kPercentOf);
  return pattern;
}

const base::RegexPattern& two_operand_pattern() {
  static const base::RegexPattern pattern(kTwoOperand);
  return pattern;
}

const base::RegexPattern& percent_change_pattern() {
  static const base::RegexPattern pattern(kPercentChange);
  return pattern;
}

bool has_arithmetic_cue(std::string_view lower) {
  for (std::string_view cue : kArithmeticCues) {
    if (lower.find(cue) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// The number pattern also swallows points and commas that end a clause, so they are cut off first:
// the "30." of "um 14:30." still counts as two digits.
bool is_two_digits(std::string_view number) {
  std::string_view digits = number.substr(0, number.find_last_not_of(".,") + 1);
  return digits.size() == 2 && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// "14:30" is a time and "10-12" or "2024/17" a range or a number, not a quotient or a
// difference: a colon before two digits, and a hyphen or slash that does not stand between
// blanks, join no operands.
bool joins_operands(std::string_view spaced_operator, std::string_view right) {
  std::string_view op = base::trim_white_space(spaced_operator);
  if (op == ":") {
    return !is_two_digits(right);
  }
  if (op == "-" || op == "/") {
    // If the span begins or ends with the operator itself, a blank is missing on that side. "10 -
    // 12" passes, "10 -12" and "10-12" do not.
    return spaced_operator.front() != op.front() && spaced_operator.back() != op.back();
  }
  return true;
}

// "1. März 2024 minus 1 Tag" moves a date, which the date check computes; read as a sum it
// gives 2023 and the reply's year would be "corrected" to it.
bool is_day_offset(std::string_view lower, std::size_t after_right) {
  // A prefix test, so "tage" and "tagen" count as well as "tag".
  return base::trim_white_space_start(lower.substr(after_right)).starts_with("tag");
}

std::optional<double> apply_operator(std::string_view op, double left, double right) {
  if (op == "*" || op == "x" || op == "×" || op == "mal") {
    return left * right;
  }
  if (op == "+" || op == "plus") {
    return left + right;
  }
  if (op == "-" || op == "−" || op == "minus") {
    return left - right;
  }
  // Only the division signs get this far. A zero divisor gives no value, so the caller adds no
  // result instead of an infinity.
  if (right == 0) {
    return std::nullopt;
  }
  return left / right;  // "/", ":" and "geteilt durch"
}

// Needs no cue word, since the wording is specific enough: "20 % von 50" gives 20 / 100 * 50 = 10.
void add_percent_of(std::string_view lower, std::vector<ArithmeticAnswer>& results) {
  for (const base::RegexMatch& match : percent_of_pattern().find_all(lower)) {
    auto rate = parse_amount_token(*match.group(1));
    auto base = parse_amount_token(*match.group(2));
    if (rate && base) {
      results.push_back({*rate / 100 * *base, false});
    }
  }
}

void add_two_operand(std::string_view lower, std::vector<ArithmeticAnswer>& results) {
  if (!has_arithmetic_cue(lower)) {
    return;
  }
  for (const base::RegexMatch& match : two_operand_pattern().find_all(lower)) {
    std::string_view left_text = *match.group(1);
    std::string_view right_text = *match.group(3);
    // The operator with the blanks around it, from the end of the left to the right number.
    const char* between = left_text.data() + left_text.size();
    // The pointer difference works only because both groups are views into the same lower-cased
    // text; copying either group into its own string would break it.
    std::string_view spaced(between, static_cast<std::size_t>(right_text.data() - between));
    if (!joins_operands(spaced, right_text) || is_day_offset(lower, match.end)) {
      continue;
    }
    auto left = parse_amount_token(left_text);
    auto right = parse_amount_token(right_text);
    if (!left || !right) {
      continue;
    }
    if (auto value = apply_operator(base::trim_white_space(*match.group(2)), *left, *right)) {
      results.push_back({*value, false});
    }
  }
}

void add_percent_change(std::string_view lower, std::vector<ArithmeticAnswer>& results) {
  for (const base::RegexMatch& match : percent_change_pattern().find_all(lower)) {
    auto old_value = parse_amount_token(*match.group(1));
    auto new_value = parse_amount_token(*match.group(2));
    // An old value of zero has no percentage change and would divide by zero. "von 80 auf 100"
    // gives (100 - 80) / 80 * 100 = 25, flagged as a percentage.
    if (old_value && new_value && *old_value != 0) {
      results.push_back({(*new_value - *old_value) / *old_value * 100, true});
    }
  }
}

// Succeeds only if the whole text is one number. "1.2.3" stops after "1.2" and gives none, while
// "25." with the point of a sentence end still reads as 25. std::from_chars ignores the locale, so
// the decimal sign must be a point by now.
std::optional<double> read_decimal(std::string_view text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// "1.234" and "10.000.000" group thousands; "1.5", "12.50" and "1.2345" carry a fraction.
bool points_group_thousands(std::string_view digits) {
  auto first_point = digits.find('.');
  if (first_point == std::string_view::npos || first_point == 0) {
    return false;
  }
  // Each round measures the digits from one point to the next, or to the end. One group that is
  // not three long settles it: "1.2345" has four, "25." has none, and both are left as decimals.
  for (std::size_t start = first_point + 1;;) {
    auto next = digits.find('.', start);
    std::size_t length = (next == std::string_view::npos ? digits.size() : next) - start;
    if (length != 3) {
      return false;
    }
    if (next == std::string_view::npos) {
      return true;
    }
    start = next + 1;
  }
}

std::string without(std::string_view text, char dropped) {
  std::string out;
  for (char c : text) {
    if (c != dropped) {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::optional<ArithmeticAnswer> compute_message_arithmetic(std::string_view text) {
  std::string lower = base::to_lower(text);
  std::vector<ArithmeticAnswer> results;
  add_percent_of(lower, results);
  add_two_operand(lower, results);
  add_percent_change(lower, results);
  // Two results are refused even when they are equal, because nothing tells which of them the user
  // wants.
  if (results.size() != 1) {
    return std::nullopt;  // nothing asked, or several things at once
  }
  return results.front();
}

std::optional<double> parse_amount_token(std::string_view token) {
  std::string kept;
  bool has_digit = false;
  for (char c : token) {
    if ((c >= '0' && c <= '9') || c == ',' || c == '.') {
      kept.push_back(c);
      has_digit = has_digit || (c >= '0' && c <= '9');
    }
  }
  if (!has_digit) {
    return std::nullopt;
  }
  // Once a comma is present it is the decimal sign and points are mere grouping: "1.234,56"
  // becomes "1234,56", then "1234.56". The points must go before the comma is turned into one.
  // With two commas two points remain, and read_decimal refuses the text.
  if (kept.find(',') != std::string::npos) {
    std::string decimal = without(kept, '.');
    for (char& c : decimal) {
      c = c == ',' ? '.' : c;
    }
    return read_decimal(decimal);
  }
  if (points_group_thousands(kept)) {
    return read_decimal(without(kept, '.'));
  }
  return read_decimal(kept);
}

std::string format_amount_de(double value) {
  if (std::isnan(value)) {
    return "0";
  }
  constexpr auto kLargest = std::numeric_limits<std::int64_t>::max();
  double cents_total = std::round(value * 100);  // halves away from zero
  double whole_value = std::trunc(std::fabs(cents_total) / 100);
  std::int64_t whole = kLargest;
  int cents = 0;
  // Values too large for the integer, infinity included, stay at kLargest with no cents. As a
  // double kLargest rounds up to 2^63, so the comparison has to be strict for the cast to stay in
  // range.
  if (whole_value < static_cast<double>(kLargest)) {
    whole = static_cast<std::int64_t>(whole_value);
    // For 1234.5 the total is 123450 and the whole part 1234, which leaves 50 cents.
    cents = static_cast<int>(std::round(std::fabs(cents_total) - whole_value * 100));
  }
  const base::Hundredths size = base::Hundredths{whole} * 100 + cents;
  // The sign comes from the rounded total, so -0.004 rounds to zero and is written "0", without a
  // minus.
  std::string text = base::format_money_amount(cents_total < 0 ? -size : size);
  // Whole amounts are written without their ",00".
  if (cents == 0) {
    // Relies on format_money_amount ending in a comma and two digits.
    text.resize(text.size() - 3);
  }
  return text;
}

}  // namespace mirevast::answer_checks
