#pragma once
// Window "main": the one window of the application, with the embedded front end in its view.

#include <atomic>
#include <memory>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/desktop/software_compositing.hpp"

namespace mirevast::shell {

struct MainWindow {
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  CompositingPath compositing;  // logged once the log runs
};

// Under automation the view is one a WebDriver session may drive.
MainWindow create_main_window(GtkApplication* app, WebKitUserContentManager* content,
                              GdkPixbuf* icon, bool automation);

// A close request hides the window while the flag is set, read at that moment; otherwise the
// window closes and, being the only one, ends the application. The handler's id, to take it off.
gulong install_close_handler(GtkWindow* window,
                             std::shared_ptr<std::atomic<bool>> minimize_to_tray);

// Restores, shows and focuses the window (a second start, the tray).
void bring_forward(GtkWindow* window);

}  // namespace mirevast::shell
