// The floor of the window figures: a bare WebKitGTK window of the program's size and title
// showing about:blank, until it is closed or signalled. With "--first-paint" it shows a
// paragraph of text instead and prints "first_paint_ms <ms>" once its first painted frame is
// known: the page's paint entry, counted from the document's start as the program's window
// counts its own, or -1 when none came within the wait.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>

#include "shell/desktop/app_config.hpp"

namespace {

constexpr guint kPollMs = 20;
constexpr int kPollLimit = 30'000 / kPollMs;

// A paint entry needs something to paint, and the view counts a page as painted only once it holds
// a few hundred characters (or has loaded whole, which a timer may outrun): a paragraph of them.
constexpr const char* kFloorPage =
    "<!doctype html><html><body style=\"margin:0;background:#04010a;color:#fff\"><p>"
    "Mirevast Mirevast Mirevast Mirevast Mirevast Mirevast Mirevast Mirevast Mirevast Mirevast "
    "Mirevast Mirevast Mirevast Mirevast Mirevast Mirevast Mirevast Mirevast Mirevast Mirevast "
    "Mirevast Mirevast Mirevast Mirevast Mirevast Mirevast Mirevast Mirevast Mirevast Mirevast "
    "</p></body></html>";
constexpr const char* kPaintScript =
    "const paint = performance.getEntriesByType('paint')[0]; paint ? paint.startTime : -1";

struct PaintWatch {
  WebKitWebView* view = nullptr;
  int polls = 0;
  bool reported = false;
};

void report(PaintWatch* watch, double ms) {
  std::printf("first_paint_ms %.1f\n", ms);
  std::fflush(stdout);
  watch->reported = true;
}

void on_paint_answer(GObject* view, GAsyncResult* result, gpointer data) {
  auto* watch = static_cast<PaintWatch*>(data);
  JSCValue* value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
  if (value == nullptr) {
    return;
  }
  const double ms = jsc_value_to_double(value);
  g_object_unref(value);
  if (ms >= 0 && !watch->reported) {
    report(watch, ms);
  }
}

gboolean ask_for_paint(gpointer data) {
  auto* watch = static_cast<PaintWatch*>(data);
  if (watch->reported) {
    return G_SOURCE_REMOVE;
  }
  if (++watch->polls > kPollLimit) {
    report(watch, -1);
    return G_SOURCE_REMOVE;
  }
  webkit_web_view_evaluate_javascript(watch->view, kPaintScript, -1, nullptr, nullptr, nullptr,
                                      on_paint_answer, watch);
  return G_SOURCE_CONTINUE;
}

// Asked only of the loaded page: a script sent while the view still changes documents may never
// be answered.
void on_load_changed(WebKitWebView* /*view*/, WebKitLoadEvent event, gpointer data) {
  if (event == WEBKIT_LOAD_FINISHED) {
    g_timeout_add(kPollMs, ask_for_paint, data);
  }
}

// Loaded only once the view is on the screen: a page that paints while its view is not yet
// shown gets no paint entry at all, and this one paints within milliseconds.
gboolean load_when_mapped(GtkWidget* /*window*/, GdkEvent* /*event*/, gpointer view) {
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kFloorPage, nullptr);
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const bool first_paint = argc > 1 && std::strcmp(argv[1], "--first-paint") == 0;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // Found on the display as the program's window is, so that the same hand can move over it.
  gtk_window_set_title(GTK_WINDOW(window), "Mirevast");
  gtk_window_set_default_size(GTK_WINDOW(window), mirevast::shell::kWindowWidth,
                              mirevast::shell::kWindowHeight);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  PaintWatch watch{.view = WEBKIT_WEB_VIEW(view)};
  if (first_paint) {
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &watch);
    g_signal_connect(window, "map-event", G_CALLBACK(load_when_mapped), view);
  } else {
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "about:blank");
  }
  gtk_main();
  return 0;
}
