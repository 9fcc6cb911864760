#pragma once
// Window "main" seen from the X server of a window test: is it mapped, where it stands, and
// asking it to close the way a window manager does; and where another of the program's windows
// stands, by its title, or another program's, by its class.

#include <optional>
#include <string>

namespace mirevast::testing {

struct ScreenRect;

// Sends the window manager's close request to the top-level window titled "Mirevast".
bool request_close(const std::string& display);
// Whether that window is mapped; nothing when no such window exists.
std::optional<bool> main_window_mapped(const std::string& display);
// Its area on the screen, while it is shown there.
std::optional<ScreenRect> main_window_area(const std::string& display);
// The same for the top-level window of exactly this title.
std::optional<ScreenRect> window_area(const std::string& display, const std::string& title);
// The area of the widest shown top-level window of that X class ("Gcr-prompter"), if any.
std::optional<ScreenRect> window_area_of_class(const std::string& display,
                                               const std::string& x_class);

}  // namespace mirevast::testing
