#pragma once
// Numbers as written in chat messages, reduced to one canonical value so that "1.000", "1,000"
// and "1000" compare equal, while keeping the written token and which separator acts as the
// decimal point: a claim that writes "1.500" where the assistant wrote "1500" may mean 1.5.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::answer_checks {

struct NumberMention {
  std::string normalized;  // digits, optionally "." and fraction digits; no padding zeros
  std::string raw;         // the token as written
  std::optional<char> decimal_separator;  // "," or ".", the one that acts or would act so
  bool single_separator = false;          // the token holds exactly one separator

  bool operator==(const NumberMention&) const = default;
};

std::vector<NumberMention> extract_number_mentions(std::string_view text);

// None for a token without digits.
std::optional<NumberMention> parse_number_token(std::string_view token);

std::string ascii_digits(std::string_view text);

// The decimal separator of the first mention of the text that has one.
std::optional<char> first_decimal_separator(std::string_view text);

// Whether one of the mentions has the value of `value`.
bool has_value(const std::vector<NumberMention>& mentions, const NumberMention& value);

}  // namespace mirevast::answer_checks
