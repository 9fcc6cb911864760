#pragma once
// Where the display's OpenGL is drawn by the processor (a machine without a graphics card, a
// virtual display, many remote desktops), the view composites its page on the processor
// directly: compositing through the emulated graphics card takes several cores for every frame
// in which anything on the page changes, and a page's opening or a dialog's blur several
// processor-seconds. The page is told so (`window.mirevastDrawsInSoftware`), since the view's
// WebGL does not name its renderer. The display is asked on a window of its own: a window that
// once had an OpenGL context is painted through OpenGL from then on, and the page drawn on the
// processor never reached the screen through it.

#include <string>

#include <webkit2/webkit2.h>

namespace mirevast::shell {

// The path the view's compositing took, and why: the display's renderer, or why it has none.
struct CompositingPath {
  bool on_processor = false;
  std::string renderer;    // empty when the display offers no OpenGL
  std::string without_gl;  // the toolkit's reason for no OpenGL
};

// Asks the display's OpenGL for its renderer, before the view loads its page; a display without
// OpenGL, or with a graphics card, leaves the view's choice as it is.
CompositingPath composite_on_processor_where_gl_is_software(WebKitWebView* view);

// Once, when the log runs: the window opens before the log does.
void log_compositing_path(const CompositingPath& path);

}  // namespace mirevast::shell
