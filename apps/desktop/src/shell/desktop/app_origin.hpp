#pragma once
// Whether an address belongs to the embedded front end's own origin.

#include <string_view>

namespace mirevast::shell {

// True for "mirevast-app://localhost" followed by nothing, "/", "?" or "#"; a longer host,
// a port, user info or another scheme is a different origin.
bool is_app_origin(std::string_view uri);

}  // namespace mirevast::shell
