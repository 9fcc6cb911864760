#pragma once
// The default window icon: a 16 × 16 RGBA image carried inside the program.

#include <filesystem>
#include <optional>

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace mirevast::shell {

// A new reference on each call.
GdkPixbuf* default_window_icon();

// The icon written as a PNG file into the folder, for services that take a file; nothing when
// it cannot be written.
std::optional<std::filesystem::path> write_window_icon(GdkPixbuf* icon,
                                                       const std::filesystem::path& folder);

}  // namespace mirevast::shell
