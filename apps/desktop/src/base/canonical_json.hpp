#pragma once
// The one canonical text of a JSON value, on which retries, operation ids and approvals decide
// whether two values are the same: no whitespace, object members in ascending byte order of
// their keys at every depth, arrays as given, and numbers as they were held after reading, so
// the integer 100 and the number 100.0 stay apart. nlohmann's own writer cannot serve: it
// writes 1e-5 as "1e-05" and 1e15 in exponent form.

#include <string>

#include "base/json.hpp"

namespace mirevast::base {

// Integers in plain decimal; other numbers in the shortest digits that read back to the same
// double, written as a decimal with a fractional part while the exponent lies in -5..15
// (0.00001, 100.0, 1000000000000000.0) and as d.ddde±x beyond (1e+16, 1.5e-7). A number that is
// not finite is written null. Strings escape only the quote, the backslash and the control
// characters; everything else, the slash and non-ASCII letters included, is written as it is.
std::string canonical_json(const Json& value);

// The same, appended to a text that is being written.
void append_canonical_json(std::string& out, const Json& value);

}  // namespace mirevast::base
