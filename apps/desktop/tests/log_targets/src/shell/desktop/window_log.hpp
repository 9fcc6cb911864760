#pragma once
// The window's log target, which every file of the window writes under.

#include <string_view>

namespace mirevast::shell {

inline constexpr std::string_view kWindowTarget = "mirevast::shell::desktop";

}  // namespace mirevast::shell
