#pragma once
// The window shell's fixed settings: window "main", the origin the embedded front end
// is served from, and the deep-link scheme.

#include <string_view>

#include "runtime/identity.hpp"

namespace mirevast::shell {

inline constexpr std::string_view kMainWindow = "main";
inline constexpr int kWindowWidth = 1200;
inline constexpr int kWindowHeight = 800;
inline constexpr int kMinWindowWidth = 900;
inline constexpr int kMinWindowHeight = 600;

// The embedded front end lives on a scheme of its own, so its origin is one no web site has.
inline constexpr std::string_view kAppScheme = "mirevast-app";
inline constexpr std::string_view kAppOrigin = "mirevast-app://localhost";
inline constexpr std::string_view kStartPage = "mirevast-app://localhost/index.html";

using runtime::kDeepLinkScheme;

}  // namespace mirevast::shell
