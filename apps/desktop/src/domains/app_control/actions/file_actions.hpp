#pragma once
// Writing, moving and trashing files, only below the user's home folder and never where
// programs keep credentials. Paths are resolved once (their folder made canonical, so a link
// that leads out ends outside) and each action is one file-system step that never replaces
// what appeared in between: created only if absent, renamed without replacing, written without
// following a link in the last part.

#include <string>
#include <string_view>

#include "domains/app_control/action_outcome.hpp"
#include "platform/desktop_control.hpp"

namespace mirevast::app_control {

// An absolute path strictly below the home folder: relative paths and "~/" start there.
std::expected<std::string, ActionError> resolve_user_path(std::string_view path);

ActionOutcome write_file_action(std::string_view path, std::string_view contents, bool overwrite);
ActionOutcome move_file_action(std::string_view from, std::string_view to);
ActionOutcome delete_file_action(platform::DesktopControl& desktop, std::string_view path);

}  // namespace mirevast::app_control
