// The floor of the idle window figures: a bare WebKitGTK window of the program's size showing
// about:blank, until it is closed or signalled.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/desktop/app_config.hpp"

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), mirevast::shell::kWindowWidth,
                              mirevast::shell::kWindowHeight);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "about:blank");
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
