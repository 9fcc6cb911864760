#pragma once
// A private X display for the tests that act on the desktop: Xvfb, with openbox as the window
// manager or with none, and a D-Bus session of its own, whose accessibility bus keeps its socket
// in a folder of the display's own (the shared default place would meet other test runs'). This
// process's DISPLAY and session address point at them while it lives.

#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_profile.hpp"

namespace mirevast::testing {

enum class WindowManager { openbox, none };

// Why such tests cannot run here (no Xvfb, openbox or D-Bus daemon), or nothing.
std::optional<std::string> x_desktop_unavailable();

class XDesktop {
 public:
  explicit XDesktop(WindowManager manager);
  ~XDesktop();
  XDesktop(const XDesktop&) = delete;
  XDesktop& operator=(const XDesktop&) = delete;

  const std::string& display() const { return display_; }
  // A picture of the whole screen (xwd), kept as the test's artefact.
  void save_screenshot(const std::filesystem::path& file) const;

 private:
  TempProfile folder_;
  std::string display_;
  std::optional<std::string> previous_display_;
  std::optional<std::string> previous_bus_;
  int xvfb_pid_ = -1;
  int bus_pid_ = -1;
  int manager_pid_ = -1;
};

}  // namespace mirevast::testing
