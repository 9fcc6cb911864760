#pragma once
// Which of the shell's built-in commands the front end may call: the resolved table for window
// "main" at the application's own origin. Keys read "plugin:<service>|<command>".

#include <string_view>

namespace mirevast::shell {

inline constexpr std::string_view kBuiltInPrefix = "plugin:";

bool is_built_in(std::string_view name);

// True only for an allowed key called from window "main" at the application's origin.
bool built_in_allowed(std::string_view key, std::string_view window_label, bool app_origin);

}  // namespace mirevast::shell
