#pragma once
// A private X display for the tests that act on the desktop: Xvfb, with openbox as the window
// manager or with none, and this process's DISPLAY pointing at it while it lives. The tests
// run inside a D-Bus session, where the accessibility bus starts on demand.

#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_profile.hpp"

namespace mirevast::testing {

enum class WindowManager { openbox, none };

// Why such tests cannot run here (no Xvfb, no openbox, no session bus), or nothing.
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
  int xvfb_pid_ = -1;
  int manager_pid_ = -1;
};

}  // namespace mirevast::testing
