#pragma once
// The pairs of a form-encoded query (application/x-www-form-urlencoded): split at "&", key and
// value split at the first "=", "+" read as a space, percent escapes decoded, the bytes then
// read as UTF-8 (invalid ones become U+FFFD). A pair without "=" has the empty value; empty
// pieces between "&" are skipped.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirevast::base {

std::vector<std::pair<std::string, std::string>> form_query_pairs(std::string_view query);

// One key or value decoded by the rules above; a "%" without two hexadecimal digits after it
// stays as it is.
std::string form_decode_component(std::string_view text);

}  // namespace mirevast::base
