#pragma once
// Percent-encoding of one URL component (a query value, a path segment): every byte of the
// UTF-8 text but the unreserved characters of RFC 3986 becomes "%" and two upper-case
// hexadecimal digits, so nothing a value holds can end it or start another ("a&b=c" stays one
// value, a blank is %20, never "+").

#include <string>
#include <string_view>

namespace mirevast::base {

std::string percent_encode_component(std::string_view text);

}  // namespace mirevast::base
