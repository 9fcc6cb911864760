#pragma once
// Reading a request's Accept-Encoding, for the front end's files that are stored as Brotli.

#include <string_view>

namespace mirevast::shell {

// Whether "br" is acceptable under the header's value (RFC 9110 §12.5.3): named, or covered by
// "*", with a weight above zero. An absent or empty header accepts only the bytes themselves.
bool accepts_brotli(std::string_view accept_encoding);

}  // namespace mirevast::shell
