#pragma once
// The tray icon with its menu, on the desktop's status-notifier area.

#include <expected>
#include <filesystem>
#include <string>

#include <gtk/gtk.h>

#include "shell/desktop/tray_menu.hpp"

namespace mirevast::tray {

// The actions outlive the tray; the icon file is written into icon_folder.
std::expected<void, std::string> build_tray(TrayActions& actions,
                                            const std::filesystem::path& icon_folder);

}  // namespace mirevast::tray
