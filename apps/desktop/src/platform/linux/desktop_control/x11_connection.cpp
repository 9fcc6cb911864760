#include "platform/linux/desktop_control/x11_connection.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace mirevast::platform {

namespace {

// A broken window or a closed one must not end the program: Xlib's default handler exits.
int ignore_x_error(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

std::optional<XConnection> XConnection::open() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    return std::nullopt;
  }
  XSetErrorHandler(ignore_x_error);
  Display* display = XOpenDisplay(name);
  if (display == nullptr) {
    return std::nullopt;
  }
  return XConnection(display);
}

XConnection::~XConnection() {
  if (display_ != nullptr) {
    XCloseDisplay(display_);
  }
}

std::vector<unsigned long> XConnection::cardinals(Window window, const char* property) const {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(display_, window, atom(property), 0, 4096, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) == Success &&
      data != nullptr) {
    if (format == 32) {
      const auto* values = reinterpret_cast<const unsigned long*>(data);
      items.assign(values, values + count);
    }
    XFree(data);
  }
  return items;
}

std::optional<std::string> XConnection::text_property(Window window, const char* property) const {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::optional<std::string> text;
  if (XGetWindowProperty(display_, window, atom(property), 0, 1024, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) == Success &&
      data != nullptr) {
    if (format == 8) {
      text.emplace(reinterpret_cast<const char*>(data), count);
    }
    XFree(data);
  }
  return text;
}

bool XConnection::has_window_manager() const {
  const auto check = cardinals(root(), "_NET_SUPPORTING_WM_CHECK");
  return !check.empty() && check.front() != 0;
}

}  // namespace mirevast::platform
