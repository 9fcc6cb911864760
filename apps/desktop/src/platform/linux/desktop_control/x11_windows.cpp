// The windows of the desktop. With a window manager its client list (bottom to top) names the
// programs' windows and its frames are part of their rectangles; without one the mapped
// children of the root window are the programs' windows.

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <stdlib.h>

#include <climits>
#include <ranges>

#include "platform/linux/desktop_control/linux_desktop_control.hpp"
#include "platform/linux/desktop_control/x11_connection.hpp"

namespace mirevast::platform {

namespace {

// False also for a window that is already gone. Override-redirect windows, such as menus and
// tooltips, bypass window management and are not counted as programs' windows.
bool is_viewable_client(const XConnection& x, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(x.display(), window, &attributes) != 0 &&
         attributes.map_state == IsViewable && attributes.override_redirect == False;
}

// XQueryTree lists children bottom to top, the order the callers count on. A failed query and a
// root without children both give an empty list.
std::vector<Window> root_children(const XConnection& x) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<Window> windows;
  if (XQueryTree(x.display(), x.root(), &root, &parent, &children, &count) != 0 &&
      children != nullptr) {
    windows.assign(children, children + count);
    XFree(children);
  }
  return windows;
}

// Bottom to top. A managed window counts while it is minimised, as activating restores it.
std::vector<Window> client_windows(const XConnection& x) {
  std::vector<Window> windows;
  if (x.has_window_manager()) {
    auto clients = x.cardinals(x.root(), "_NET_CLIENT_LIST_STACKING");
    if (clients.empty()) {
      clients = x.cardinals(x.root(), "_NET_CLIENT_LIST");
    }
    for (const unsigned long client : clients) {
      windows.push_back(static_cast<Window>(client));
    }
    return windows;
  }
  // Only this branch filters by visibility, since without a window manager nothing else tells
  // programs' windows from unmapped helper windows.
  for (const Window window : root_children(x)) {
    if (is_viewable_client(x, window)) {
      windows.push_back(window);
    }
  }
  return windows;
}

// Resolves the /proc link to the program's path. None when the process has ended, may not be
// inspected by this user, or runs from a file that has since been deleted.
std::optional<std::string> process_image(int pid) {
  if (pid <= 0) {
    return std::nullopt;
  }
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  char* resolved = ::realpath(link.c_str(), nullptr);
  if (resolved == nullptr) {
    return std::nullopt;
  }
  std::string image(resolved);
  ::free(resolved);
  return image;
}

std::string window_title(const XConnection& x, Window window) {
  // A _NET_WM_NAME that is set but empty still wins; WM_NAME is asked only when the first is
  // missing or not made of 8-bit items.
  if (auto title = x.text_property(window, "_NET_WM_NAME")) {
    return *title;
  }
  return x.text_property(window, "WM_NAME").value_or("");
}

// Never fails: what the window does not offer stays at its default, so a window that closes
// meanwhile yields little more than its handle. Callers that must know whether it exists check
// that first.
DesktopWindow window_facts(const XConnection& x, Window window) {
  DesktopWindow described;
  described.handle = window;
  described.title = window_title(x, window);
  const auto pid = x.cardinals(window, "_NET_WM_PID");
  if (!pid.empty()) {
    described.image = process_image(static_cast<int>(pid.front()));
  }
  XClassHint hint{};
  if (XGetClassHint(x.display(), window, &hint) != 0) {
    described.wm_instance = hint.res_name == nullptr ? "" : hint.res_name;
    described.wm_class = hint.res_class == nullptr ? "" : hint.res_class;
    // Xlib allocates both strings for the caller, so they are freed once copied.
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  return described;
}

// The child of the root window that holds `window`.
Window top_level_of(const XConnection& x, Window window) {
  // Climbs one parent at a time. If focus is in 30, inside 20, inside 10, and 10 is a child of the
  // root, the third pass returns 10. Gives 0 for the root itself, for a window that vanishes on
  // the way and after 64 levels.
  for (int depth = 0; depth < 64 && window != 0 && window != x.root(); ++depth) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x.display(), window, &root, &parent, &children, &count) == 0) {
      return 0;
    }
    if (children != nullptr) {
      XFree(children);
    }
    if (parent == x.root()) {
      return window;
    }
    window = parent;
  }
  return 0;
}

// Only asks: the event goes to the root window with the masks a window manager listens on, and the
// manager decides whether to follow it. Nothing is reported back.
void send_active_window_request(const XConnection& x, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = x.atom("_NET_ACTIVE_WINDOW");
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // asked for by the user's tool, as a pager would
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x.display(), x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
}

std::optional<ScreenRect> client_rect(const XConnection& x, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(x.display(), window, &attributes) == 0) {
    return std::nullopt;
  }
  int left = 0;
  int top = 0;
  Window child = 0;
  // The position in the attributes is relative to the parent, often the manager's frame, so the
  // window's own corner is translated to root coordinates instead.
  if (XTranslateCoordinates(x.display(), window, x.root(), 0, 0, &left, &top, &child) == 0) {
    return std::nullopt;
  }
  ScreenRect rect{left, top, left + attributes.width, top + attributes.height};
  const auto frame = x.cardinals(window, "_NET_FRAME_EXTENTS");
  // The extents come as left, right, top, bottom. A client at 100,120 of 800 by 600 with extents
  // 2, 2, 30, 2 becomes 98,90 to 902,722. Without the property the client area alone is the
  // rectangle.
  if (frame.size() == 4) {
    rect.left -= static_cast<int>(frame[0]);
    rect.right += static_cast<int>(frame[1]);
    rect.top -= static_cast<int>(frame[2]);
    rect.bottom += static_cast<int>(frame[3]);
  }
  return rect;
}

// The right and bottom edges are outside, so windows side by side never share a point: with left
// 100 and width 800, 899 is inside and 900 is not.
bool contains(const ScreenRect& rect, int x, int y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

}  // namespace

std::vector<DesktopWindow> LinuxDesktopControl::list_windows() {
  const auto x = XConnection::open();
  if (!x) {
    return {};
  }
  std::vector<DesktopWindow> windows;
  // A window closed after the list was read still gets an entry, with whatever could be read of
  // it.
  for (const Window window : client_windows(*x)) {
    windows.push_back(window_facts(*x, window));
  }
  return windows;
}

std::optional<WindowHandle> LinuxDesktopControl::active_window() {
  const auto x = XConnection::open();
  if (!x) {
    return std::nullopt;
  }
  if (x->has_window_manager()) {
    const auto active = x->cardinals(x->root(), "_NET_ACTIVE_WINDOW");
    // The window manager writes 0 when no window is active.
    if (active.empty() || active.front() == 0) {
      return std::nullopt;
    }
    return static_cast<WindowHandle>(active.front());
  }
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(x->display(), &focus, &revert);
  // Both values are focus modes, not windows, and must not reach top_level_of.
  if (focus == None || focus == PointerRoot) {
    return std::nullopt;
  }
  // Focus often rests on an inner window, while without a window manager the handles list_windows
  // gives are children of the root.
  const Window top = top_level_of(*x, focus);
  if (top == 0) {
    return std::nullopt;
  }
  return static_cast<WindowHandle>(top);
}

std::optional<DesktopWindow> LinuxDesktopControl::describe_window(WindowHandle handle) {
  const auto x = XConnection::open();
  if (!x) {
    return std::nullopt;
  }
  XWindowAttributes attributes{};
  // Serves as the test that the window exists, which window_facts would not reveal.
  if (XGetWindowAttributes(x->display(), static_cast<Window>(handle), &attributes) == 0) {
    return std::nullopt;
  }
  return window_facts(*x, static_cast<Window>(handle));
}

void LinuxDesktopControl::activate_window(WindowHandle handle) {
  const auto x = XConnection::open();
  if (!x) {
    return;
  }
  const auto window = static_cast<Window>(handle);
  if (x->has_window_manager()) {
    send_active_window_request(*x, window);
  } else {
    // Mapping comes first, as the X server refuses focus to a window that is not viewable.
    XMapRaised(x->display(), window);
    XSetInputFocus(x->display(), window, RevertToParent, CurrentTime);
  }
  // Waits until the server has handled the requests, so that an error for a closed window arrives
  // while own_display still names this connection. The destructor clears it before closing, and a
  // later error would go to the earlier handler.
  XSync(x->display(), False);
}

std::optional<ScreenRect> LinuxDesktopControl::window_rect(WindowHandle handle) {
  const auto x = XConnection::open();
  if (!x) {
    return std::nullopt;
  }
  return client_rect(*x, static_cast<Window>(handle));
}

std::optional<WindowHandle> LinuxDesktopControl::window_at(int px, int py) {
  const auto x = XConnection::open();
  if (!x) {
    return std::nullopt;
  }
  // Walks from the top down, so the first hit is the window seen at that point.
  for (const Window window : std::views::reverse(client_windows(*x))) {
    // With a window manager the list also holds minimised windows, which cover no point on the
    // screen.
    if (!is_viewable_client(*x, window)) {
      continue;
    }
    if (const auto rect = client_rect(*x, window); rect && contains(*rect, px, py)) {
      return static_cast<WindowHandle>(window);
    }
  }
  return std::nullopt;
}

}  // namespace mirevast::platform
