#pragma once
// Makes the desktop open "mirevast:" links with this program: a desktop entry for the
// x-scheme-handler/mirevast type in the user's applications folder, set as its default.

#include <expected>
#include <filesystem>
#include <string>

namespace mirevast::shell {

inline constexpr std::string_view kDesktopEntryName = "mirevast.desktop";

// The entry's text for the program at the given path.
std::string deep_link_desktop_entry(const std::filesystem::path& program);

// Writes the entry under $XDG_DATA_HOME/applications and makes it the scheme's default.
std::expected<void, std::string> register_deep_link_scheme();

}  // namespace mirevast::shell
