/*
 * Maps each error kind to a fixed German text without the detail; a value outside the switch falls
 * back to describe.
 */
#include "domains/settings/settings_error_commands.hpp"

namespace mirevast::settings {

commands::CommandError to_failure(const SettingsError& error) {
  switch (error.kind) {
    case SettingsError::Kind::invalid_account_id:
      return commands::command_error("Ungültige Kennung des verbundenen Kontos.");
    case SettingsError::Kind::unknown_provider:
      return commands::command_error("Unbekannter KI-Anbieter.");
  }
  return commands::command_error(describe(error));
}

}  // namespace mirevast::settings
