#pragma once
// How typed members are written to and read from the settings table's text values. A text that
// does not fit reads as none, and the section keeps its default; booleans are the exception
// (anything but "true" is false), see read_bool_text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirevast::base {

std::string bool_text(bool value);
// True exactly for "true": "TRUE", "1" and " true" are false, not the default.
bool read_bool_text(std::string_view text);

std::string int64_text(std::int64_t value);
// An optional sign and decimal digits, nothing else, within the 64-bit range.
std::optional<std::int64_t> read_int64_text(std::string_view text);

// The shortest decimal text that reads back as the same float, without an exponent; a whole
// number has no fractional part ("6", "0.3", "0.00001").
std::string float_text(float value);
// An optional sign, then digits with an optional point and exponent, or inf, infinity, nan
// (any letter case). No blanks.
std::optional<float> read_float_text(std::string_view text);

// The float as the double that the JSON writer prints in the float's shortest form (0.3f
// becomes 0.3, not 0.30000001192092896).
double float_json_value(float value);

}  // namespace mirevast::base
