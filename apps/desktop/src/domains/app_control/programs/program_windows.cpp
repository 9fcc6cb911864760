#include "domains/app_control/programs/program_windows.hpp"

#include <array>
#include <chrono>
#include <filesystem>
#include <ranges>
#include <thread>

#include "base/unicode_case.hpp"
#include "domains/app_control/programs/app_access_store.hpp"

namespace mirevast::app_control {

namespace {

constexpr auto kStartSettleTime = std::chrono::milliseconds(400);

constexpr std::array<std::string_view, 17> kTerminalNames = {
    "xterm",
    "uxterm",
    "konsole",
    "gnome-terminal",
    "gnome-terminal-server",
    "xfce4-terminal",
    "mate-terminal",
    "lxterminal",
    "terminator",
    "tilix",
    "alacritty",
    "kitty",
    "wezterm-gui",
    "foot",
    "urxvt",
    "qterminal",
    "x-terminal-emulator",
};

struct ModifierKey {
  std::string_view name;
  std::uint32_t keysym;
};

constexpr std::array<ModifierKey, 6> kModifierKeys = {{
    {"alt", 0xffe9},      // Alt_L
    {"win", 0xffeb},      // Super_L
    {"ctrl", 0xffe3},     // Control_L
    {"meta", 0xffeb},     // Super_L, as the other systems' Windows key
    {"shift", 0xffe1},    // Shift_L
    {"control", 0xffe3},  // Control_L
}};

std::string file_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string real_path(const std::string& path) {
  std::error_code error;
  const auto resolved = std::filesystem::canonical(path, error);
  return error ? path : resolved.string();
}

// The window class the program's windows carry: a desktop entry's StartupWMClass, else the
// stem of the file that starts it.
std::string program_class(platform::DesktopControl& desktop, const std::string& executable) {
  if (executable.ends_with(".desktop")) {
    if (auto wm_class = desktop.startup_wm_class(executable)) {
      return *wm_class;
    }
    return program_file_stem(executable);
  }
  return file_name(executable);
}

}  // namespace

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return base::to_lower(a) == base::to_lower(b);
}

bool window_belongs_to(platform::DesktopControl& desktop, const platform::DesktopWindow& window,
                       const AppAccessEntry& entry) {
  if (!entry.executable_path) {
    return false;
  }
  if (window.image && equals_ignoring_case(*window.image, real_path(*entry.executable_path))) {
    return true;
  }
  const std::string wm_class = program_class(desktop, *entry.executable_path);
  return !wm_class.empty() && (equals_ignoring_case(window.wm_class, wm_class) ||
                               equals_ignoring_case(window.wm_instance, wm_class));
}

std::optional<platform::WindowHandle> find_program_window(platform::DesktopControl& desktop,
                                                          const AppAccessEntry& entry) {
  if (!entry.executable_path) {
    return std::nullopt;
  }
  for (const platform::DesktopWindow& window : std::views::reverse(desktop.list_windows())) {
    if (window_belongs_to(desktop, window, entry)) {
      return window.handle;
    }
  }
  return std::nullopt;
}

std::vector<ProgramWindow> list_program_windows(platform::DesktopControl& desktop,
                                                const AppAccessEntry& entry) {
  std::vector<ProgramWindow> windows;
  for (const platform::DesktopWindow& window : desktop.list_windows()) {
    if (window_belongs_to(desktop, window, entry)) {
      windows.push_back({window.title, window.handle});
    }
  }
  return windows;
}

bool program_is_in_front(platform::DesktopControl& desktop, const AppAccessEntry& entry) {
  const auto active = desktop.active_window();
  if (!active || !entry.executable_path) {
    return false;
  }
  const auto window = desktop.describe_window(*active);
  return window && window_belongs_to(desktop, *window, entry);
}

std::optional<ActionError> refuse_terminal(const AppAccessEntry& entry) {
  if (!entry.executable_path) {
    return std::nullopt;
  }
  const std::string name = base::to_lower(file_name(*entry.executable_path));
  if (std::ranges::find(kTerminalNames, name) != kTerminalNames.end()) {
    return action_error(ActionError::Kind::terminal_window, entry.app_key);
  }
  return std::nullopt;
}

std::optional<std::uint32_t> modifier_key_code(std::string_view name) {
  for (const ModifierKey& key : kModifierKeys) {
    if (key.name == name) {
      return key.keysym;
    }
  }
  return std::nullopt;
}

std::optional<ActionError> confirm_process_started(platform::DesktopControl& desktop,
                                                   const platform::StartedProcess& process,
                                                   std::string_view executable,
                                                   std::string_view app_key) {
  std::this_thread::sleep_for(kStartSettleTime);
  const std::string name = file_name(executable);
  if (!name.empty() && desktop.image_running(name)) {
    return std::nullopt;
  }
  const auto code = process.exit_code();
  if (!code || *code == 0) {
    return std::nullopt;
  }
  return action_error(ActionError::Kind::exited_immediately, std::string(app_key));
}

}  // namespace mirevast::app_control
