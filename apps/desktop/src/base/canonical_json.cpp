/*
 * Writes a JSON value by walking it recursively: one function picks the writer by type, and the
 * object and array writers call it again for what they hold. All of them append to the same
 * string, so nested values need no texts of their own. Floating-point numbers are first taken
 * apart into digits and a power of ten, then laid out as a decimal or with an exponent.
 */
#include "base/canonical_json.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/json_text.hpp"

namespace mirevast::base {

namespace {

// The shortest digits of a finite, non-zero magnitude and its decimal exponent: the value is
// d.ddd × 10^exponent.
struct ShortestDigits {
  std::string digits;
  int exponent = 0;
};

// Without a precision, to_chars gives the fewest digits that read back to the same double, and the
// scientific form always has an "e" to split at. 1234.5 comes as "1.2345e+03" and is kept as
// digits "12345", exponent 3.
ShortestDigits shortest_digits(double magnitude) {
  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
  const std::size_t e = text.find('e');
  ShortestDigits shortest;
  for (const char c : text.substr(0, e)) {
    if (c != '.') {
      shortest.digits += c;
    }
  }
  shortest.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  return shortest;
}

// Places the point by the exponent alone. The digits are never rounded or dropped, only padded
// with zeros.
void append_decimal(std::string& out, const ShortestDigits& number) {
  const auto& digits = number.digits;
  if (number.exponent < 0) {
    out += "0.";
    // Digits "15" with exponent -3 get two zeros after the point: 0.0015.
    out.append(static_cast<std::size_t>(-number.exponent - 1), '0');
    out += digits;
    return;
  }
  const auto whole = static_cast<std::size_t>(number.exponent) + 1;
  // The digits end within the whole part and are filled up: "12" with exponent 3 gives 1200.0.
  if (digits.size() <= whole) {
    out += digits;
    out.append(whole - digits.size(), '0');
    out += ".0";
    return;
  }
  // Digits "12345" with exponent 3 are split after the fourth: 1234.5.
  out.append(digits, 0, whole);
  out += '.';
  out.append(digits, whole);
}

void append_scientific(std::string& out, const ShortestDigits& number) {
  out += number.digits[0];
  if (number.digits.size() > 1) {
    out += '.';
    out.append(number.digits, 1);
  }
  out += number.exponent < 0 ? "e-" : "e+";
  out += std::to_string(std::abs(number.exponent));
}

void append_double(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // The sign is written before the test for zero, so negative zero becomes "-0.0" and differs from
  // "0.0". The digits below are then taken from the magnitude.
  if (std::signbit(value)) {
    out += '-';
  }
  if (value == 0) {
    out += "0.0";
    return;
  }
  const ShortestDigits number = shortest_digits(std::fabs(value));
  if (number.exponent >= -5 && number.exponent <= 15) {
    append_decimal(out, number);
  } else {
    append_scientific(out, number);
  }
}

void append_object(std::string& out, const Json& object) {
  // Views and pointers into the object spare copies of the members; they hold because the object
  // does not change during the call. Sorting here makes the text independent of the order in which
  // Json keeps its members.
  std::vector<std::pair<std::string_view, const Json*>> members;
  members.reserve(object.size());
  for (const auto& [key, member] : object.items()) {
    members.emplace_back(key, &member);
  }
  // std::string_view compares like memcmp: byte by byte, unsigned.
  std::sort(members.begin(), members.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  out += '{';
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i > 0) {
      out += ',';
    }
    append_json_string(out, members[i].first);
    out += ':';
    append_canonical_json(out, *members[i].second);
  }
  out += '}';
}

void append_array(std::string& out, const Json& array) {
  out += '[';
  bool first = true;
  for (const Json& element : array) {
    if (!first) {
      out += ',';
    }
    first = false;
    append_canonical_json(out, element);
  }
  out += ']';
}

}  // namespace

void append_canonical_json(std::string& out, const Json& value) {
  switch (value.type()) {
    case Json::value_t::object:
      append_object(out, value);
      return;
    case Json::value_t::array:
      append_array(out, value);
      return;
    case Json::value_t::string:
      append_json_string(out, value.get_ref<const std::string&>());
      return;
    case Json::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    // Signed and unsigned integers of the same value give the same text. The unsigned case below
    // is separate so that values above the signed 64-bit range keep their digits.
    case Json::value_t::number_integer:
      out += std::to_string(value.get<std::int64_t>());
      return;
    case Json::value_t::number_unsigned:
      out += std::to_string(value.get<std::uint64_t>());
      return;
    case Json::value_t::number_float:
      append_double(out, value.get<double>());
      return;
    case Json::value_t::null:
    case Json::value_t::binary:
    case Json::value_t::discarded:
      out += "null";
      return;
  }
}

std::string canonical_json(const Json& value) {
  std::string out;
  append_canonical_json(out, value);
  return out;
}

}  // namespace mirevast::base
