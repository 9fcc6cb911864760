#pragma once
// The desktop on Linux: windows through Xlib and the window manager's EWMH properties, input
// through XTest, the focused control through AT-SPI, programs through posix_spawn or GIO's
// launcher for desktop entries (never a shell), the trash through GIO and the file manager
// over D-Bus.

#include <mutex>

#include "platform/desktop_control.hpp"

namespace mirevast::platform {

class LinuxDesktopControl : public DesktopControl {
 public:
  std::vector<DesktopWindow> list_windows() override;
  std::optional<WindowHandle> active_window() override;
  std::optional<DesktopWindow> describe_window(WindowHandle window) override;
  void activate_window(WindowHandle window) override;
  std::optional<ScreenRect> window_rect(WindowHandle window) override;
  std::optional<WindowHandle> window_at(int x, int y) override;

  void type_characters(std::u32string_view characters) override;
  void press_keys(std::span<const std::uint32_t> keysyms) override;
  void click_at(int x, int y, bool right_button) override;

  std::optional<FocusedControl> focused_control() override;
  bool move_caret_past_selection() override;
  std::optional<std::string> focused_text(std::size_t characters) override;

  std::expected<std::shared_ptr<StartedProcess>, std::string> start_program(
      const std::string& program, const std::vector<std::string>& arguments) override;
  bool image_running(std::string_view file_name) override;
  std::optional<std::string> startup_wm_class(const std::string& desktop_entry) override;

  std::expected<void, std::string> trash(const std::string& path) override;
  std::expected<void, std::string> show_item(const std::string& path) override;
  std::expected<void, std::string> open_address(const std::string& address) override;

  std::expected<CapturedRun, ConfinedRunError> run_confined(const std::vector<std::string>& argv,
                                                            const FileReach& reach, int deadline_ms,
                                                            std::size_t limit_bytes) override;

 private:
  // AT-SPI's client library is not made for several threads at once.
  std::mutex accessibility_;
  // Typing borrows spare key codes; two typists would remap each other's.
  std::mutex keyboard_;
  unsigned typing_bank_ = 0;
};

}  // namespace mirevast::platform
