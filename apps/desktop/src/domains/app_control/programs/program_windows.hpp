#pragma once
// Which windows belong to a released program, whether one is in front, and the other window
// and process tests the actions share. A window is the program's when its process runs the
// program's file, or, for a script or a desktop entry whose process is another, when its class
// names the program (the entry's StartupWMClass, else the file's name).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/app_control/action_outcome.hpp"
#include "domains/app_control/programs/app_access_entry.hpp"
#include "platform/desktop_control.hpp"

namespace mirevast::app_control {

struct ProgramWindow {
  std::string title;
  platform::WindowHandle handle = 0;

  bool operator==(const ProgramWindow&) const = default;
};

// Equal after full Unicode lower-casing.
bool equals_ignoring_case(std::string_view a, std::string_view b);

bool window_belongs_to(platform::DesktopControl& desktop, const platform::DesktopWindow& window,
                       const AppAccessEntry& entry);

// The topmost window of the program; none without an executable.
std::optional<platform::WindowHandle> find_program_window(platform::DesktopControl& desktop,
                                                          const AppAccessEntry& entry);

// The program's windows, bottom to top.
std::vector<ProgramWindow> list_program_windows(platform::DesktopControl& desktop,
                                                const AppAccessEntry& entry);

bool program_is_in_front(platform::DesktopControl& desktop, const AppAccessEntry& entry);

// Terminals take no typing and no clicks: commands run only through the checked shell.
std::optional<ActionError> refuse_terminal(const AppAccessEntry& entry);

// The keysym of "ctrl", "control", "shift", "alt", "win" or "meta"; exact names only.
std::optional<std::uint32_t> modifier_key_code(std::string_view name);

// 400 ms after a start: confirmed when a process of the file's name runs, or when the started
// one still runs or ended with 0; otherwise the program ended at once.
std::optional<ActionError> confirm_process_started(platform::DesktopControl& desktop,
                                                   const platform::StartedProcess& process,
                                                   std::string_view executable,
                                                   std::string_view app_key);

}  // namespace mirevast::app_control
