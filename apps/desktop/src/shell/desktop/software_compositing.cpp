#include "shell/desktop/software_compositing.hpp"

#include <epoxy/gl.h>
#include <gtk/gtk.h>

#include <array>
#include <string_view>

#include "logging/logging.hpp"

namespace mirevast::shell {

namespace {

constexpr std::string_view kTarget = "mirevast::shell::desktop::software_compositing";

// Mesa's rasterizers and the other processor-drawn renderers name themselves so.
bool names_a_software_renderer(std::string_view renderer) {
  constexpr std::array<std::string_view, 4> kSoftware{"llvmpipe", "softpipe", "SwiftShader",
                                                      "software"};
  for (std::string_view name : kSoftware) {
    if (renderer.find(name) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// A hidden window of the display's own, never shown, so that no window that shows a page gets
// an OpenGL context.
GdkWindow* probe_window() {
  GdkWindowAttr attributes{};
  attributes.window_type = GDK_WINDOW_TOPLEVEL;
  attributes.wclass = GDK_INPUT_OUTPUT;
  attributes.width = 1;
  attributes.height = 1;
  return gdk_window_new(nullptr, &attributes, 0);
}

// The renderer of the display's OpenGL, or the toolkit's reason why it has none.
CompositingPath ask_the_display() {
  CompositingPath path;
  GdkWindow* probe = probe_window();
  GError* error = nullptr;
  GdkGLContext* context = gdk_window_create_gl_context(probe, &error);
  if (context != nullptr && gdk_gl_context_realize(context, &error)) {
    gdk_gl_context_make_current(context);
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
      path.renderer = name;
    }
    gdk_gl_context_clear_current();
  }
  if (path.renderer.empty()) {
    path.without_gl = error != nullptr ? error->message : "no renderer named";
  }
  g_clear_error(&error);
  g_clear_object(&context);
  gdk_window_destroy(probe);
  return path;
}

// The view's WebGL names no renderer to its pages, so the page learns it from the program: its
// 3D scenes then hold still pictures instead of drawing in software.
void tell_the_page(WebKitWebView* view) {
  WebKitUserScript* script = webkit_user_script_new(
      "window.mirevastDrawsInSoftware = true;", WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view), script);
  webkit_user_script_unref(script);
}

}  // namespace

CompositingPath composite_on_processor_where_gl_is_software(WebKitWebView* view) {
  CompositingPath path = ask_the_display();
  path.on_processor = names_a_software_renderer(path.renderer);
  if (path.on_processor) {
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    tell_the_page(view);
  }
  return path;
}

void log_compositing_path(const CompositingPath& path) {
  if (path.on_processor) {
    logging::info(kTarget,
                  "the display draws OpenGL in software: the view composites on the processor",
                  {{"renderer", path.renderer}});
  } else if (path.renderer.empty()) {
    logging::info(kTarget, "the display offers no OpenGL: the view composites as it chooses",
                  {{"reason", path.without_gl}});
  } else {
    logging::info(kTarget,
                  "the display draws OpenGL on a graphics card: the view composites through it",
                  {{"renderer", path.renderer}});
  }
}

}  // namespace mirevast::shell
