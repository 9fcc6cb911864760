/*
 * Builds the application window around a single web view and decides what a close request does to
 * it. The close handler shares an atomic flag with its caller, so the choice between hiding and
 * closing can change while the window is open. bring_forward undoes that hiding.
 */
#include "shell/desktop/main_window.hpp"

#include <string>
#include <utility>

#include "runtime/identity.hpp"
#include "shell/desktop/app_config.hpp"

namespace mirevast::shell {

namespace {

void apply_window_settings(GtkWindow* window, GdkPixbuf* icon) {
  gtk_window_set_title(window, std::string(runtime::kProductName).c_str());
  gtk_window_set_default_size(window, kWindowWidth, kWindowHeight);
  GdkGeometry limits{};
  limits.min_width = kMinWindowWidth;
  limits.min_height = kMinWindowHeight;
  gtk_window_set_geometry_hints(window, nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(window, TRUE);
  gtk_window_set_icon(window, icon);
}

// TRUE tells GTK the event is handled, so the window survives hidden with its page still loaded;
// FALSE lets the default handler destroy it.
gboolean on_delete(GtkWidget* widget, GdkEvent*, gpointer data) {
  const auto& flag = *static_cast<std::shared_ptr<std::atomic<bool>>*>(data);
  if (!flag->load()) {
    return FALSE;
  }
  gtk_widget_hide(widget);
  return TRUE;
}

}  // namespace

MainWindow create_main_window(GtkApplication* app, WebKitUserContentManager* content,
                              GdkPixbuf* icon, bool automation) {
  GtkWidget* window = gtk_application_window_new(app);
  apply_window_settings(GTK_WINDOW(window), icon);
  // Built through g_object_new because the content manager and the automation switch can only be
  // set during construction.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content,
                                            "is-controlled-by-automation", automation, nullptr));
  // The view paints the page's own dark background from its first frame, not the toolkit's
  // light grey while the page's first script is still loading.
  const GdkRGBA background{4 / 255.0, 1 / 255.0, 10 / 255.0, 1.0};
  webkit_web_view_set_background_color(view, &background);
  CompositingPath compositing = composite_on_processor_where_gl_is_software(view);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  return {GTK_WINDOW(window), view, std::move(compositing)};
}

gulong install_close_handler(GtkWindow* window,
                             std::shared_ptr<std::atomic<bool>> minimize_to_tray) {
  // A C callback carries just one pointer, so the shared_ptr itself lives on the heap. The
  // closure's notify deletes it once the handler is disconnected or the window goes, releasing
  // this share of the flag.
  auto* held = new std::shared_ptr<std::atomic<bool>>(std::move(minimize_to_tray));
  return g_signal_connect_data(
      window, "delete-event", G_CALLBACK(on_delete), held,
      [](gpointer data, GClosure*) {
        delete static_cast<std::shared_ptr<std::atomic<bool>>*>(data);
      },
      GConnectFlags(0));
}

void bring_forward(GtkWindow* window) {
  gtk_window_deiconify(window);
  gtk_widget_show(GTK_WIDGET(window));
  gtk_window_present(window);
}

}  // namespace mirevast::shell
