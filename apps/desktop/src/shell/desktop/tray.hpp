#pragma once
// The tray icon with its menu, on the desktop's status-notifier area.

#include <expected>
#include <filesystem>
#include <string>

#include <gtk/gtk.h>

#include "shell/desktop/tray_menu.hpp"

namespace mirevast::tray {

// The actions outlive the tray; the icon is written as a file into icon_folder.
std::expected<void, std::string> build_tray(TrayActions& actions, GdkPixbuf* icon,
                                            const std::filesystem::path& icon_folder);

}  // namespace mirevast::tray
