#pragma once
// A feed address as it may be shown or exported: the address itself works like a password, so
// only its host and the last characters of its last path segment are kept
// ("calendar.example.com/…/…a1b2c3").

#include <string>
#include <string_view>

namespace mirevast::base {

// host + "/…/" + the last non-empty path segment, a segment of more than 8 characters cut to
// "…" and its last 6; text that is no address stays whole up to 40 characters, else its first
// 32 and "…".
std::string shortened_address(std::string_view address);

}  // namespace mirevast::base
