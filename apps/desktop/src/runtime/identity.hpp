#pragma once
// Who the program is: its identifier (the name of its folders, its session-bus name and its
// credential scope all start with it), the product name people see, the flag it starts
// with when the session starts it, and the URL scheme whose links the desktop opens with it.

#include <string_view>

namespace mirevast::runtime {

inline constexpr std::string_view kAppIdentifier = "com.kelmaro.app";
inline constexpr std::string_view kProductName = "Mirevast";
inline constexpr std::string_view kMinimizedFlag = "--minimized";
inline constexpr std::string_view kDeepLinkScheme = "mirevast";

}  // namespace mirevast::runtime
