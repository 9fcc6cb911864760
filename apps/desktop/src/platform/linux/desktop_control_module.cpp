// The desktop control module: Xlib, XTest and AT-SPI, opened at the first window, key or
// focus the assistant asks for.
#include "platform/linux/desktop_control/linux_desktop_control.hpp"
#include "platform/linux/engine_entries.hpp"

std::shared_ptr<mirevast::platform::DesktopControl> mirevast_desktop_control() {
  return std::make_shared<mirevast::platform::LinuxDesktopControl>();
}
