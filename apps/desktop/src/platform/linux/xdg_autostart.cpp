// Start with the session as an XDG autostart entry in the user's configuration folder.

#include <glib.h>

#include <fstream>

#include "platform/autostart.hpp"

namespace mirevast::platform {

namespace {

// Quoted for the Exec key, so a program path with spaces stays one argument.
std::string exec_quoted(const std::string& path) {
  std::string out = "\"";
  for (char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  return out + "\"";
}

}  // namespace

// Enabling, disabling and asking all build the path here, so they meet the same file only when
// given the same folder and identifier.
std::filesystem::path autostart_entry(const std::filesystem::path& config_dir,
                                      std::string_view identifier) {
  return config_dir / "autostart" / (std::string(identifier) + ".desktop");
}

std::expected<void, DesktopError> enable_autostart(const std::filesystem::path& config_dir,
                                                   const AutostartEntry& entry) {
  auto file = autostart_entry(config_dir, entry.identifier);
  std::error_code ec;
  // The error is not looked at: if the folder is missing afterwards, the stream fails to open and
  // the check after writing reports it.
  std::filesystem::create_directories(file.parent_path(), ec);
  // Truncating replaces an earlier entry, so enabling again updates the program path and argument.
  std::ofstream out(file, std::ios::trunc);
  out << "[Desktop Entry]\nType=Application\nName=" << entry.name
      << "\nExec=" << exec_quoted(entry.program.string()) << ' ' << entry.argument
      << "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
  // Flushed before the check, since a buffered write may fail only now. A failed open shows here
  // as well.
  if (!out.flush()) {
    return std::unexpected(
        DesktopError{DesktopError::Kind::autostart_entry, "the entry could not be written"});
  }
  return {};
}

std::expected<void, DesktopError> disable_autostart(const std::filesystem::path& config_dir,
                                                    std::string_view identifier) {
  std::error_code ec;
  // Removing a file that does not exist sets no error, so disabling twice succeeds.
  std::filesystem::remove(autostart_entry(config_dir, identifier), ec);
  if (ec) {
    return std::unexpected(DesktopError{DesktopError::Kind::autostart_entry, ec.message()});
  }
  return {};
}

bool autostart_enabled(const std::filesystem::path& config_dir, std::string_view identifier) {
  std::error_code ec;
  // Only the file's presence counts, not its content. With the error code overload a failed lookup
  // reads as not enabled instead of throwing.
  return std::filesystem::is_regular_file(autostart_entry(config_dir, identifier), ec);
}

std::filesystem::path user_config_dir() {
  // The string belongs to GLib and is not freed here; the path takes a copy.
  return g_get_user_config_dir();
}

}  // namespace mirevast::platform
