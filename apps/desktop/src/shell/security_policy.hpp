#pragma once
// The content-security policy that accompanies every document of the embedded front end.

#include <span>
#include <string>
#include <string_view>

namespace mirevast::shell {

inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob: https:; font-src 'self' data:; media-src 'self' blob: data:; "
    "connect-src 'self' ipc: http://ipc.localhost https: wss:; worker-src 'self' blob:; "
    "object-src 'none'; base-uri 'self'; frame-ancestors 'none'; form-action 'none'";

// The policy with the given script digests appended to its "script-src" directive.
std::string policy_with_script_digests(std::span<const std::string_view> digests);

}  // namespace mirevast::shell
