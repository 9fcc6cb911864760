/*
 * Converts booleans, 64-bit integers and floats to text and back. The number readers check signs
 * and digits by hand, then let from_chars convert and insist that it used up the whole text.
 * Writing a float takes the shortest digits from to_chars in scientific form and moves the decimal
 * point by string work. float_json_value chains both directions, going from the float through its
 * short text to a double.
 */
#include "base/value_forms.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace mirevast::base {

namespace {

constexpr std::size_t kFloatTextCapacity = 64;  // fixed form of FLT_MAX has 39 digits

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view without_sign(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    text.remove_prefix(1);
  }
  return text;
}

std::size_t count_digits(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && is_digit(text[end])) {
    ++end;
  }
  return end - from;
}

// The four-iterator std::equal also compares the lengths, so "in" does not match "inf".
bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// None means the text is not one of the special words and read_float_text goes on to the digits.
// The sign matters for infinity alone; "-nan" gives the same quiet NaN as "nan".
std::optional<float> special_float(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  std::string_view word = without_sign(text);
  if (equals_ignoring_case(word, "inf") || equals_ignoring_case(word, "infinity")) {
    return negative ? -std::numeric_limits<float>::infinity()
                    : std::numeric_limits<float>::infinity();
  }
  if (equals_ignoring_case(word, "nan")) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  return std::nullopt;
}

// digits [. digits] [e [sign] digits], with at least one digit before the exponent.
bool is_decimal_number(std::string_view text) {
  std::size_t pos = 0;
  std::size_t mantissa_digits = count_digits(text, pos);
  pos += mantissa_digits;
  if (pos < text.size() && text[pos] == '.') {
    const std::size_t fraction = count_digits(text, pos + 1);
    mantissa_digits += fraction;
    pos += 1 + fraction;
  }
  // Digits on either side of the point suffice: "5." and ".5" pass, while "." and the empty text
  // stop here.
  if (mantissa_digits == 0) {
    return false;
  }
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      ++pos;
    }
    const std::size_t exponent = count_digits(text, pos);
    if (exponent == 0) {
      return false;
    }
    pos += exponent;
  }
  return pos == text.size();
}

// from_chars stops at the first character that does not fit, so "12x" yields 12 with `end` before
// the x; comparing `end` with the text's end turns that into none. A value out of T's range sets
// `ec` and is none too.
template <typename T>
std::optional<T> parse_whole(std::string_view text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// "-d.ddde+XX" written without exponent.
std::string expand_scientific(std::string_view scientific) {
  std::string out;
  if (scientific.front() == '-') {
    out += '-';
    scientific.remove_prefix(1);
  }
  const std::size_t e = scientific.find('e');
  std::string digits;
  for (char c : scientific.substr(0, e)) {
    if (c != '.') {
      digits += c;
    }
  }
  int exponent = 0;
  std::string_view exponent_text = scientific.substr(e + 1);
  // from_chars reads "-05" but no leading "+", so the plus goes first.
  if (exponent_text.front() == '+') {
    exponent_text.remove_prefix(1);
  }
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
  // The point stands after `point` digits; it may lie before the first or after the last.
  const int point = exponent + 1;
  const int count = static_cast<int>(digits.size());
  // "1e-05" has the digits "1" and point -4, giving "0." + "0000" + "1". "1e+15" has point 16 and
  // one digit, so 15 zeros follow. "2.5e+00" has the digits "25" and point 1, giving "2.5".
  if (point <= 0) {
    out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= count) {
    out += digits + std::string(static_cast<std::size_t>(point - count), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(point)) + "." +
           digits.substr(static_cast<std::size_t>(point));
  }
  return out;
}

}  // namespace

std::string bool_text(bool value) {
  return value ? "true" : "false";
}

bool read_bool_text(std::string_view text) {
  return text == "true";
}

std::string int64_text(std::int64_t value) {
  return std::to_string(value);
}

std::optional<std::int64_t> read_int64_text(std::string_view text) {
  // from_chars takes a "-" but no "+"; the digits after the sign must follow at once.
  std::string_view digits = without_sign(text);
  // Refuses "+-5", which would otherwise lose its plus and be read as -5. It also proves `text`
  // non-empty for the front() below.
  if (digits.empty() || !is_digit(digits.front())) {
    return std::nullopt;
  }
  // A minus stays in the parsed text, so the smallest value, whose magnitude does not fit in 64
  // signed bits, is read directly.
  return parse_whole<std::int64_t>(text.front() == '+' ? digits : text);
}

std::string float_text(float value) {
  if (!std::isfinite(value)) {
    return std::isnan(value) ? "NaN" : (value < 0 ? "-inf" : "inf");
  }
  // The shortest digits come from the scientific form ("1e+15", "2.5e+00"); they are then
  // written out in full, so 1e15 gives "1000000000000000" rather than the digits of the
  // float's exact value.
  std::array<char, kFloatTextCapacity> buffer{};
  // A float needs at most nine significant digits, so even "-1.17549435e-38" takes 15 characters
  // and the buffer has ample room.
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                              std::chars_format::scientific);
  return expand_scientific(std::string_view(buffer.data(), result.ptr));
}

std::optional<float> read_float_text(std::string_view text) {
  if (auto special = special_float(text)) {
    return special;
  }
  std::string_view unsigned_part = without_sign(text);
  if (!is_decimal_number(unsigned_part)) {
    return std::nullopt;
  }
  // The grammar check has found at least one digit, so front() has a character to read.
  std::string_view parsed = text.front() == '+' ? unsigned_part : text;
  if (auto value = parse_whole<float>(parsed)) {
    return value;
  }
  // Beyond the float range: read as a double and let the conversion give infinity or zero.
  if (auto wide = parse_whole<double>(parsed)) {
    // "1e39" is above FLT_MAX but fits a double, so it arrives here; "1e400" exceeds the double as
    // well and reads as none.
    return static_cast<float>(*wide);
  }
  return std::nullopt;
}

double float_json_value(float value) {
  const std::string text = float_text(value);
  // The non-finite words "NaN", "inf" and "-inf" also pass, since from_chars knows them for
  // floating types.
  return parse_whole<double>(text).value_or(static_cast<double>(value));
}

}  // namespace mirevast::base
