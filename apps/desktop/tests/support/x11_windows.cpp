#include "support/x11_windows.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

#include "support/screen_picture.hpp"

namespace mirevast::testing {

namespace {

// A window may end between the listing of the tree and a request about it (a prompt answered,
// a program closing): that request then fails and answers its zero, instead of Xlib's own
// handler ending the test's process.
int ignore_request_error(Display* /*display*/, XErrorEvent* /*error*/) {
  return 0;
}

Display* open_display(const std::string& name) {
  XSetErrorHandler(ignore_request_error);
  return XOpenDisplay(name.c_str());
}

// The first top-level window the test holds for the one it looks for.
template <typename Test>
Window find_top_level(Display* display, const Test& is_it) {
  Window root = DefaultRootWindow(display);
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(display, root, &root, &parent, &children, &count) == 0) {
    return 0;
  }
  for (unsigned i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
        is_it(children[i], attributes)) {
      found = children[i];
    }
  }
  XFree(children);
  return found;
}

// The first top-level window of the title at least that wide.
Window find_titled(Display* display, const char* title, int least_width) {
  return find_top_level(display, [&](Window window, const XWindowAttributes& attributes) {
    char* name = nullptr;
    const bool titled = XFetchName(display, window, &name) != 0 && name != nullptr &&
                        std::strcmp(name, title) == 0 && attributes.width >= least_width;
    XFree(name);
    return titled;
  });
}

// The top-level window titled "Mirevast" that is as large as window "main" (the tray's
// fallback icon window carries the same title).
Window find_main(Display* display) {
  return find_titled(display, "Mirevast", 900);
}

// Where the window stands on the screen while it is shown there.
std::optional<ScreenRect> shown_area(Display* display, Window window) {
  XWindowAttributes attributes;
  if (window == 0 || XGetWindowAttributes(display, window, &attributes) == 0 ||
      attributes.map_state != IsViewable) {
    return std::nullopt;
  }
  int x = 0;
  int y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  return ScreenRect{x, y, attributes.width, attributes.height};
}

}  // namespace

bool request_close(const std::string& display_name) {
  Display* display = open_display(display_name);
  if (display == nullptr) {
    return false;
  }
  Window window = find_main(display);
  if (window != 0) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
  }
  XCloseDisplay(display);
  return window != 0;
}

std::optional<bool> main_window_mapped(const std::string& display_name) {
  Display* display = open_display(display_name);
  if (display == nullptr) {
    return std::nullopt;
  }
  std::optional<bool> mapped;
  if (Window window = find_main(display); window != 0) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    mapped = attributes.map_state == IsViewable;
  }
  XCloseDisplay(display);
  return mapped;
}

std::optional<ScreenRect> main_window_area(const std::string& display_name) {
  Display* display = open_display(display_name);
  if (display == nullptr) {
    return std::nullopt;
  }
  std::optional<ScreenRect> area = shown_area(display, find_main(display));
  XCloseDisplay(display);
  return area;
}

std::optional<ScreenRect> window_area(const std::string& display_name, const std::string& title) {
  Display* display = open_display(display_name);
  if (display == nullptr) {
    return std::nullopt;
  }
  std::optional<ScreenRect> area = shown_area(display, find_titled(display, title.c_str(), 0));
  XCloseDisplay(display);
  return area;
}

std::optional<ScreenRect> window_area_of_class(const std::string& display_name,
                                               const std::string& x_class) {
  Display* display = open_display(display_name);
  if (display == nullptr) {
    return std::nullopt;
  }
  // Its helper windows are small; the shown one is the widest.
  Window widest = 0;
  int width = 0;
  find_top_level(display, [&](Window window, const XWindowAttributes& attributes) {
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) != 0) {
      if (hint.res_class != nullptr && x_class == hint.res_class &&
          attributes.map_state == IsViewable && attributes.width > width) {
        widest = window;
        width = attributes.width;
      }
      XFree(hint.res_name);
      XFree(hint.res_class);
    }
    return false;
  });
  std::optional<ScreenRect> area = shown_area(display, widest);
  XCloseDisplay(display);
  return area;
}

}  // namespace mirevast::testing
