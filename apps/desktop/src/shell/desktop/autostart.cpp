/*
 * Keeps the start with the session as one desktop entry file, whose presence alone counts as
 * enabled. Enabling writes the file anew, disabling removes it, and the query looks only for a
 * regular file. run_autostart_command picks among the three and turns a failed change into one
 * German text for the page.
 */
#include "shell/desktop/autostart.hpp"

#include <glib.h>

#include <fstream>

#include "shell/desktop/app_config.hpp"

namespace mirevast::shell {

namespace {

// Quoted for the Exec key, so a program path with spaces stays one argument.
std::string exec_quoted(const std::string& path) {
  std::string out = "\"";
  for (char c : path) {
    // These four characters keep a special meaning inside the quotes: /opt/a$b becomes
    // "/opt/a\$b".
    if (c == '"' || c == '`' || c == '$' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::filesystem::path autostart_entry(const std::filesystem::path& config_dir) {
  return config_dir / "autostart" / (std::string(kIdentifier) + ".desktop");
}

std::expected<void, std::string> enable_autostart(const std::filesystem::path& config_dir,
                                                  const std::filesystem::path& program) {
  auto entry = autostart_entry(config_dir);
  std::error_code ec;
  // ec is not read here: without the folder the stream does not open, and the check after the
  // writing reports it.
  std::filesystem::create_directories(entry.parent_path(), ec);
  std::ofstream out(entry, std::ios::trunc);
  out << "[Desktop Entry]\nType=Application\nName=" << kProductName
      << "\nExec=" << exec_quoted(program.string()) << ' ' << kMinimizedFlag
      << "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
  // The flush brings a failed write, such as on a full disk, to light before success is reported.
  if (!out.flush()) {
    return std::unexpected("the autostart entry could not be written");
  }
  return {};
}

std::expected<void, std::string> disable_autostart(const std::filesystem::path& config_dir) {
  std::error_code ec;
  // Removing a missing file sets no error, so disabling twice succeeds.
  std::filesystem::remove(autostart_entry(config_dir), ec);
  if (ec) {
    return std::unexpected("the autostart entry could not be removed");
  }
  return {};
}

bool autostart_enabled(const std::filesystem::path& config_dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(autostart_entry(config_dir), ec);
}

commands::Outcome run_autostart_command(std::string_view command) {
  std::filesystem::path config_dir = g_get_user_config_dir();
  if (command == "is_enabled") {
    return Json(autostart_enabled(config_dir));
  }
  std::error_code ec;
  auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An unreadable program path stops only enabling; disabling needs no path.
  auto done = command == "enable"
                  ? (ec ? std::unexpected(ec.message()) : enable_autostart(config_dir, program))
                  : disable_autostart(config_dir);
  if (!done) {
    return std::unexpected(
        commands::Failure::text("Der Start mit der Sitzung konnte nicht geändert werden."));
  }
  return Json(nullptr);
}

}  // namespace mirevast::shell
