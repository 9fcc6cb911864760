/*
 * Scans text for runs of digits with separators inside and gives each run a canonical value.
 * extract_number_mentions finds the tokens and parse_number_token decides which separator marks
 * the fraction; the lookups at the end build on their results. Everything works on ASCII bytes, so
 * UTF-8 text around the numbers does no harm.
 */
#include "domains/answer_checks/number_mentions.hpp"

#include <algorithm>

#include "domains/answer_checks/ascii_digit.hpp"

namespace mirevast::answer_checks {

namespace {

bool is_separator(char c) {
  return c == ',' || c == '.';
}

// Strips leading zeros from the integer and trailing ones from the fraction: "007" and "50" give
// "7.5", while "0" and "00" give "0".
std::string normalized_value(std::string_view integer, std::string_view fraction) {
  // For zeros only, find_first_not_of returns npos; the min turns it into the size, because substr
  // throws for a start beyond the end.
  std::string whole(integer.substr(std::min(integer.size(), integer.find_first_not_of('0'))));
  if (whole.empty()) {
    whole = "0";
  }
  // npos + 1 is 0: a fraction of zeros keeps nothing.
  std::string_view kept = fraction.substr(0, fraction.find_last_not_of('0') + 1);
  return kept.empty() ? whole : whole + "." + std::string(kept);
}

}  // namespace

std::string ascii_digits(std::string_view text) {
  std::string digits;
  std::ranges::copy_if(text, std::back_inserter(digits), is_ascii_digit);
  return digits;
}

// The separators decide the reading. "1.234,50" has both kinds and becomes "1234.5"; "12,50" has
// one and becomes "12.5"; "1.500" has one before three digits and becomes "1500"; "1.000.000"
// repeats one and becomes "1000000".
std::optional<NumberMention> parse_number_token(std::string_view token) {
  std::string digits = ascii_digits(token);
  if (digits.empty()) {
    return std::nullopt;
  }
  auto commas = std::ranges::count(token, ',');
  auto points = std::ranges::count(token, '.');
  NumberMention mention;
  mention.raw = std::string(token);
  mention.single_separator = commas + points == 1;
  // The default is all digits as an integer; the branches below change it only where a fraction is
  // split off.
  std::string integer = digits;
  std::string fraction;
  if (commas > 0 && points > 0) {
    // Both kinds: the last one separates the fraction.
    std::size_t last = token.find_last_of(",.");
    mention.decimal_separator = token[last];
    integer = ascii_digits(token.substr(0, last));
    fraction = ascii_digits(token.substr(last + 1));
  } else if (commas + points == 1) {
    char separator = commas ? ',' : '.';
    std::size_t at = token.find(separator);
    std::string after = ascii_digits(token.substr(at + 1));
    // In the grouping case decimal_separator stays empty, so "1.500" does not reveal which sign
    // its writer uses for decimals.
    if (after.size() != 3) {  // three digits after it group thousands
      mention.decimal_separator = separator;
      integer = ascii_digits(token.substr(0, at));
      fraction = after;
    }
  } else if (commas + points > 1) {
    // Repeated, so thousands; the decimal point would be the other one.
    mention.decimal_separator = commas ? '.' : ',';
  }
  mention.normalized = normalized_value(integer, fraction);
  return mention;
}

std::vector<NumberMention> extract_number_mentions(std::string_view text) {
  std::vector<NumberMention> mentions;
  std::string token;
  auto finish = [&] {
    if (auto mention = parse_number_token(token)) {
      mentions.push_back(std::move(*mention));
    }
    token.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (is_ascii_digit(c)) {
      // A separator joins the token only between digits, so the point in "am 3. Mai" or at the end
      // of "kostet 3,5." stays outside.
      token.push_back(c);
    } else if (is_separator(c) && !token.empty() && i + 1 < text.size() &&
               is_ascii_digit(text[i + 1])) {
      token.push_back(c);
    } else if (!token.empty()) {
      finish();
    }
  }
  // A number at the end of the text has no following character to close it.
  if (!token.empty()) {
    finish();
  }
  return mentions;
}

// Mentions that leave the question open are skipped: in "1.500 und 2,5" the first has no decimal
// separator, so the answer is ",".
std::optional<char> first_decimal_separator(std::string_view text) {
  for (const NumberMention& mention : extract_number_mentions(text)) {
    if (mention.decimal_separator) {
      return mention.decimal_separator;
    }
  }
  return std::nullopt;
}

bool has_value(const std::vector<NumberMention>& mentions, const NumberMention& value) {
  // Compares the canonical value alone. The == of NumberMention also looks at the written token
  // and would tell "1.000" from "1000".
  return std::ranges::any_of(mentions, [&](const NumberMention& mention) {
    return mention.normalized == value.normalized;
  });
}

}  // namespace mirevast::answer_checks
