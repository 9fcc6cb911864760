#pragma once
// The one simple calculation a message asks for, solved here instead of by the model: a
// percentage of an amount, two numbers joined by an operator, or the change from one amount
// to another in percent. The context builder hands the result to the model and the reply
// check corrects a wrong result with it. Also the reading of numbers written in German or
// English notation and the German form of an amount.

#include <optional>
#include <string>
#include <string_view>

namespace mirevast::answer_checks {

struct ArithmeticAnswer {
  double value = 0;
  bool is_percentage = false;  // a percentage change; the value is then in percent

  bool operator==(const ArithmeticAnswer&) const = default;
};

// None when the text asks no calculation or more than one.
std::optional<ArithmeticAnswer> compute_message_arithmetic(std::string_view text);

// "1.234,56" → 1234.56, "1.234" → 1234, "12.50" → 12.5; signs and letters are ignored.
std::optional<double> parse_amount_token(std::string_view token);

// 1234.5 → "1.234,50", 1234 → "1.234", -12.5 → "-12,50".
std::string format_amount_de(double value);

}  // namespace mirevast::answer_checks
