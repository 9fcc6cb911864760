#pragma once
// A start that is refused in the window mode says why in a window of its own: a start from the
// desktop's menu has no terminal for standard error. The window holds the refusal's German text
// as the start-up words it (the file, the newest backup, what to do), selectable so that it can
// be copied, and a button "Schließen"; the program ends once it is closed.

#include <string>
#include <string_view>

#include <gtk/gtk.h>

namespace mirevast::shell {

inline constexpr std::string_view kRefusalTitle = "Mirevast konnte nicht starten";

// Shows the window as one of the application's, which keeps the application running until it
// is closed.
GtkWindow* show_refusal_window(GtkApplication* app, const std::string& text, GdkPixbuf* icon);

}  // namespace mirevast::shell
