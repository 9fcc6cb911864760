#include "domains/settings/settings_error.hpp"

namespace mirevast::settings {

std::string describe(const SettingsError& error) {
  switch (error.kind) {
    case SettingsError::Kind::invalid_account_id:
      return "invalid connected account id: " + error.detail;
    case SettingsError::Kind::unknown_provider:
      return "unknown model provider: " + error.detail;
  }
  return error.detail;
}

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
