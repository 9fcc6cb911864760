#include "shell/desktop/software_compositing.hpp"

#include <epoxy/gl.h>

#include <array>
#include <string>
#include <string_view>

#include "logging/logging.hpp"

namespace mirevast::shell {

namespace {

constexpr std::string_view kTarget = "mirevast::shell::window";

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

// The renderer of the window's OpenGL, or empty when the display has none.
std::string gl_renderer(GtkWidget* window) {
  gtk_widget_realize(window);
  GError* error = nullptr;
  GdkGLContext* context = gdk_window_create_gl_context(gtk_widget_get_window(window), &error);
  std::string renderer;
  if (context != nullptr && gdk_gl_context_realize(context, &error)) {
    gdk_gl_context_make_current(context);
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
      renderer = name;
    }
    gdk_gl_context_clear_current();
  }
  g_clear_error(&error);
  g_clear_object(&context);
  return renderer;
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

void composite_on_processor_where_gl_is_software(GtkWidget* window, WebKitWebView* view) {
  const std::string renderer = gl_renderer(window);
  if (!names_a_software_renderer(renderer)) {
    return;
  }
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  tell_the_page(view);
  logging::info(kTarget,
                "the display draws OpenGL in software: the view composites on the processor",
                {{"renderer", renderer}});
}

}  // namespace mirevast::shell
