/*
 * Solves the calculation in the user's message, reads the numbers in the reply and compares them
 * by value. If none of them states the result, the nearest one within a fifth of it is overwritten
 * in place and reported as a finding. Without a calculation the check does not apply; with no near
 * number it passes.
 */
#include "domains/answer_checks/arithmetic_check.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "domains/answer_checks/arithmetic.hpp"
#include "domains/answer_checks/ascii_digit.hpp"

namespace mirevast::answer_checks {

namespace {

// Byte offsets into the reply, end exclusive. They hold only until the text is edited.
struct NumberToken {
  std::size_t start = 0;
  std::size_t end = 0;
  double value = 0;
};

// Runs of ASCII digits, with a point or comma inside only where a digit follows it. Signs are
// not read: "-50" is the token "50".
std::vector<NumberToken> reply_numbers(std::string_view text) {
  std::vector<NumberToken> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!is_ascii_digit(text[i])) {
      ++i;
      continue;
    }
    std::size_t start = i;
    while (i < text.size() &&
           (is_ascii_digit(text[i]) || ((text[i] == '.' || text[i] == ',') && i + 1 < text.size() &&
                                        is_ascii_digit(text[i + 1])))) {
      ++i;
    }
    // Runs that are no single number yield no token: the date "01.02.2024" cannot be read as one
    // and so cannot be mistaken for a result.
    if (auto value = parse_amount_token(text.substr(start, i - start))) {
      tokens.push_back({start, i, *value});
    }
  }
  return tokens;
}

// The token nearest to the expected value among those no farther than a fifth of it; the
// earlier of two equally near.
const NumberToken* nearest_miss(const std::vector<NumberToken>& tokens, double expected) {
  double window = 0.2 * std::fabs(expected);
  // An expected zero has no relative window, so nothing is corrected then. For 50 the window is
  // 10: a 45 is a candidate, a 65 is not.
  if (window == 0) {
    return nullptr;
  }
  const NumberToken* best = nullptr;
  for (const NumberToken& token : tokens) {
    double distance = std::fabs(token.value - expected);
    if (distance <= window && (!best || distance < std::fabs(best->value - expected))) {
      best = &token;
    }
  }
  return best;
}

}  // namespace

CheckStep check_reply_arithmetic(std::string text, const ReplyFacts& facts) {
  auto answer = compute_message_arithmetic(facts.user_message);
  if (!answer) {
    return {std::move(text), CheckStatus::not_applicable, std::nullopt};
  }
  std::vector<NumberToken> tokens = reply_numbers(text);
  // Allows for a result rounded to cents: "33,33" counts as stating 33.3333. From 10,000 upwards
  // the relative part is the larger one.
  double tolerance = std::max(std::fabs(answer->value) * 0.000001, 0.01);
  bool stated = std::ranges::any_of(tokens, [&](const NumberToken& token) {
    return std::fabs(token.value - answer->value) <= tolerance;
  });
  const NumberToken* miss = stated ? nullptr : nearest_miss(tokens, answer->value);
  if (!miss) {
    return {std::move(text), CheckStatus::passed, std::nullopt};
  }
  std::string expected = format_amount_de(answer->value);
  std::string finding =
      fmt::format("Korrektur: Das Ergebnis ist {}{}, nicht {}.", expected,
                  answer->is_percentage ? " %" : "", format_amount_de(miss->value));
  // Only the digits are swapped, so a unit or "%" after the number stays: "45 %" becomes "50 %".
  text.replace(miss->start, miss->end - miss->start, expected);
  return {std::move(text), CheckStatus::repaired, std::move(finding)};
}

}  // namespace mirevast::answer_checks
