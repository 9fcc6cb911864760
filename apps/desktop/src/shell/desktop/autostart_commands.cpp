/*
 * Carries the page's autostart commands to the platform layer, supplying this program's
 * identifier, name, path and minimized flag. The query is answered first and directly; enabling
 * and disabling share one result, so both failures meet the same handling.
 */
#include "shell/desktop/autostart_commands.hpp"

#include <filesystem>

#include "logging/logging.hpp"
#include "platform/autostart.hpp"
#include "runtime/identity.hpp"

namespace mirevast::shell {

namespace {

std::expected<void, platform::DesktopError> enable_for_this_program(
    const std::filesystem::path& config_dir) {
  std::error_code ec;
  // The link names the running executable, so the entry gets this program's own path; if it cannot
  // be read, nothing is written.
  auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    return std::unexpected(platform::DesktopError{platform::DesktopError::Kind::autostart_entry,
                                                  "the program's path: " + ec.message()});
  }
  return platform::enable_autostart(config_dir, {runtime::kAppIdentifier, runtime::kProductName,
                                                 program, runtime::kMinimizedFlag});
}

}  // namespace

commands::Outcome run_autostart_command(std::string_view command) {
  const std::filesystem::path config_dir = platform::user_config_dir();
  if (command == "is_enabled") {
    return Json(platform::autostart_enabled(config_dir, runtime::kAppIdentifier));
  }
  auto done = command == "enable"
                  ? enable_for_this_program(config_dir)
                  : platform::disable_autostart(config_dir, runtime::kAppIdentifier);
  if (!done) {
    // The detailed reason goes to the log; the page gets a fixed German text.
    logging::warn("mirevast::shell", "start with the session not changed",
                  {{"reason", platform::describe(done.error())}});
    return commands::refusal("Der Start mit der Sitzung konnte nicht geändert werden.");
  }
  return Json(nullptr);
}

}  // namespace mirevast::shell
