/*
 * Turns a menu entry's id into a call on TrayActions; "toggle" asks main_visible() first, so one
 * entry both hides and shows the window.
 */
#include "shell/desktop/tray_menu.hpp"

namespace mirevast::tray {

void handle_tray_menu_event(TrayActions& actions, std::string_view id) {
  if (id == "quit") {
    actions.quit();
  } else if (id == "toggle") {
    if (actions.main_visible()) {
      actions.hide_main();
    } else {
      actions.show_main();
    }
  } else if (id == "end_conversation") {
    actions.end_conversation();
  } else if (id == "toggle_wake_word") {
    actions.toggle_wake_word();
  }
}

}  // namespace mirevast::tray
