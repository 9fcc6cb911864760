#pragma once
// Typing, a key combination and a click in a released program's window, through synthetic
// input. Nothing is sent unless the program's own window is in front; terminals, password
// fields, buttons and controls that cannot be told are refused; typing stops when the window
// loses the front or the user stops the answer, and reads the text back where the field lets it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/app_control/action_outcome.hpp"
#include "domains/app_control/programs/app_access_entry.hpp"
#include "platform/desktop_control.hpp"

namespace mirevast::app_control {

inline constexpr std::size_t kMostTypedCharacters = 4000;

// The keysyms of a combination such as "ctrl + shift + s", modifiers first; none when it is
// not one: a lone modifier, an unknown or German key name, a modifier after the key.
std::optional<std::vector<std::uint32_t>> parse_key_combination(std::string_view combination);

std::optional<ActionError> wait_for_input_focus(platform::DesktopControl& desktop,
                                                const AppAccessEntry& entry);

Readback read_back_typed_text(platform::DesktopControl& desktop, const AppAccessEntry& entry,
                              std::string_view typed);

ActionOutcome type_text_into_window(platform::DesktopControl& desktop, const AppAccessEntry& entry,
                                    std::string_view text);
ActionOutcome send_key_combination(platform::DesktopControl& desktop, const AppAccessEntry& entry,
                                   std::string_view combination);
// x and y from the window's top-left corner, kept inside the window.
ActionOutcome click_in_window(platform::DesktopControl& desktop, const AppAccessEntry& entry,
                              std::int32_t x, std::int32_t y, bool right_button);

}  // namespace mirevast::app_control
