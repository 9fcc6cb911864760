#pragma once
// What a released shell may reach of the files, held by the kernel around the run. It reads the
// user's files and writes them in the home folder, the temporary folders and removable media.
// It neither reads nor writes where credentials are kept (key folders, browser profiles,
// keyrings, password stores, credential files) or this program's data, and it writes none of
// the places that start a program at the next login: the shells' start files, autostart, the
// desktop entries, systemd's user units and their environment. Cron's tables lie outside every
// place it writes, and cron's own program raises no rights inside the shell. A folder that holds
// a kept place (the home folder itself, its configuration and data folders) takes nothing new:
// its other entries stay writable, but no entry can be made, removed or renamed in it.

#include <filesystem>
#include <optional>

#include "platform/desktop_control.hpp"

namespace mirevast::app_control {

// None without a home folder: the places to keep cannot be named then.
std::optional<platform::FileReach> released_shell_reach(const std::filesystem::path& data_folder);

}  // namespace mirevast::app_control
