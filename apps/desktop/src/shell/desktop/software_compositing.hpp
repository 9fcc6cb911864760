#pragma once
// Where the display's OpenGL is drawn by the processor (a machine without a graphics card, a
// virtual display, many remote desktops), the view composites its page on the processor
// directly: compositing through the emulated graphics card takes several cores for every frame
// in which anything on the page changes, and a page's opening or a dialog's blur several
// processor-seconds. The page is told so (`window.mirevastDrawsInSoftware`), since the view's
// WebGL does not name its renderer.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace mirevast::shell {

// Asks the display's OpenGL for its renderer once the window is realized; a display without
// OpenGL leaves the view's choice as it is.
void composite_on_processor_where_gl_is_software(GtkWidget* window, WebKitWebView* view);

}  // namespace mirevast::shell
