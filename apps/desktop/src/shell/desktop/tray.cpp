/*
 * Has the icon written to a file, since the indicator takes it by path, then builds a GTK menu
 * from kMenu and hangs it on the indicator. A chosen item goes from its "activate" signal through
 * its own EntryChoice to handle_tray_menu_event, which calls the TrayActions.
 */
#include "shell/desktop/tray.hpp"

#include <libayatana-appindicator/app-indicator.h>

#include "shell/desktop/window_icon.hpp"

namespace mirevast::tray {

namespace {

// What one item's handler needs later; the id views text of the constant kMenu, so it stays valid
// without a copy.
struct EntryChoice {
  TrayActions* actions;
  std::string_view id;
};

GtkWidget* build_menu(TrayActions& actions) {
  GtkWidget* menu = gtk_menu_new();
  for (const MenuEntry& entry : kMenu) {
    if (entry.id.empty()) {
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
      continue;
    }
    GtkWidget* item = gtk_menu_item_new_with_label(std::string(entry.label).c_str());
    // The signal connection owns its EntryChoice: GLib runs the second lambda once the connection
    // is gone, at the latest when the item is destroyed.
    g_signal_connect_data(
        item, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer data) {
          auto* choice = static_cast<EntryChoice*>(data);
          handle_tray_menu_event(*choice->actions, choice->id);
        }),
        new EntryChoice{&actions, entry.id},
        [](gpointer data, GClosure*) { delete static_cast<EntryChoice*>(data); }, GConnectFlags(0));
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  }
  // GTK creates menu items hidden; without this the menu would have nothing to show.
  gtk_widget_show_all(menu);
  return menu;
}

}  // namespace

std::expected<void, std::string> build_tray(TrayActions& actions, GdkPixbuf* icon_image,
                                            const std::filesystem::path& icon_folder) {
  auto icon = mirevast::shell::write_window_icon(icon_image, icon_folder);
  if (!icon) {
    return std::unexpected("app icon must be configured");
  }
  // The indicator lives as long as the process.
  AppIndicator* indicator = app_indicator_new(std::string(kTrayId).c_str(), icon->c_str(),
                                              APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
  app_indicator_set_title(indicator, std::string(kTooltip).c_str());
  app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);
  app_indicator_set_menu(indicator, GTK_MENU(build_menu(actions)));
  return {};
}

}  // namespace mirevast::tray
