/*
 * Answers the page's built-in calls by matching the whole key, or by cutting a service prefix and
 * passing the rest to that service's own handler. It checks no permission itself, so
 * built_in_allowed has to decide before run_built_in is called. An unmatched key ends in a
 * refusal.
 */
#include "shell/desktop/builtin_commands.hpp"

#include <string>

#include "runtime/build_info.hpp"
#include "runtime/identity.hpp"
#include "shell/desktop/app_config.hpp"
#include "shell/desktop/autostart_commands.hpp"
#include "shell/desktop/opener.hpp"
#include "shell/desktop/process_restart.hpp"

namespace mirevast::shell {

namespace {

bool is_fullscreen(GtkWindow* window) {
  // GTK gives no GdkWindow before the widget is realized; such a window counts as not fullscreen.
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  return gdk != nullptr && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}

commands::Outcome set_fullscreen(GtkWindow* window, const Json& args) {
  // A missing value, or a number such as 1, is refused before get<bool>() could fail on it.
  if (!args.contains("value") || !args["value"].is_boolean()) {
    return commands::refusal("Das Argument value muss wahr oder falsch sein.");
  }
  if (args["value"].get<bool>()) {
    gtk_window_fullscreen(window);
  } else {
    gtk_window_unfullscreen(window);
  }
  return Json(nullptr);
}

}  // namespace

// The bar belongs to the prefix, so "plugin:opener|open_url" leaves just "open_url" for the
// handler.
constexpr std::string_view kOpener = "plugin:opener|";
constexpr std::string_view kAutostart = "plugin:autostart|";

commands::Outcome run_built_in(GtkWindow* window, std::string_view key, const Json& args) {
  if (key.starts_with(kOpener)) {
    return run_opener_command(key.substr(kOpener.size()), args);
  }
  if (key.starts_with(kAutostart)) {
    return run_autostart_command(key.substr(kAutostart.size()));
  }
  if (key == "plugin:window|set_fullscreen") {
    return set_fullscreen(window, args);
  }
  if (key == "plugin:window|is_fullscreen") {
    return Json(is_fullscreen(window));
  }
  if (key == "plugin:app|name") {
    return Json(runtime::kProductName);
  }
  if (key == "plugin:app|identifier") {
    return Json(runtime::kAppIdentifier);
  }
  if (key == "plugin:app|version") {
    return Json(build_info::kVersion);
  }
  if (key == "plugin:process|restart") {
    request_restart();  // the loop ends after this answer has gone out
    return Json(nullptr);
  }
  // Also reached by keys the permission table allows but no branch above handles, such as
  // "plugin:window|theme".
  return commands::refusal("Diese Funktion steht in diesem Fenster nicht zur Verfügung: " +
                           std::string(key));
}

}  // namespace mirevast::shell
