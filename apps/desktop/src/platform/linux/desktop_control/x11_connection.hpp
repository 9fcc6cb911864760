#pragma once
// One connection to the X display for one action: opened when it starts, closed when it ends,
// so no two threads ever share one. Without DISPLAY, or with a display that does not answer,
// there is none.

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirevast::platform {

class XConnection {
 public:
  static std::optional<XConnection> open();
  XConnection(XConnection&& other) noexcept : display_(other.display_) { other.display_ = nullptr; }
  XConnection& operator=(XConnection&&) = delete;
  XConnection(const XConnection&) = delete;
  ~XConnection();

  Display* display() const { return display_; }
  Window root() const { return DefaultRootWindow(display_); }
  Atom atom(const char* name) const { return XInternAtom(display_, name, False); }

  // The 32-bit items of a property (windows, cardinals); empty when it is missing.
  std::vector<unsigned long> cardinals(Window window, const char* property) const;
  std::optional<std::string> text_property(Window window, const char* property) const;
  // Whether a window manager that follows the EWMH runs.
  bool has_window_manager() const;

 private:
  explicit XConnection(Display* display) : display_(display) {}
  Display* display_;
};

}  // namespace mirevast::platform
