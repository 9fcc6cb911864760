#include "platform/linux/desktop_control/x11_connection.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <mutex>

namespace mirevast::platform {

namespace {

// Xlib calls the handler on the thread that made the failing request, so this thread's own
// connection tells its errors apart from those of the window shell's display.
thread_local Display* own_display = nullptr;
XErrorHandler earlier_handler = nullptr;

// A broken or closed window must not end the program, which Xlib's default handler would do;
// errors of other connections go to the handler that was there before.
int ignore_own_errors(Display* display, XErrorEvent* error) {
  if (display == own_display || earlier_handler == nullptr) {
    return 0;
  }
  return earlier_handler(display, error);
}

void install_error_handler() {
  static std::once_flag installed;
  std::call_once(installed, [] { earlier_handler = XSetErrorHandler(ignore_own_errors); });
}

}  // namespace

std::optional<XConnection> XConnection::open() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    return std::nullopt;
  }
  install_error_handler();
  Display* display = XOpenDisplay(name);
  if (display == nullptr) {
    return std::nullopt;
  }
  own_display = display;
  return XConnection(display);
}

XConnection::~XConnection() {
  if (display_ != nullptr) {
    if (own_display == display_) {
      own_display = nullptr;
    }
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
