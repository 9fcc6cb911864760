#include "domains/settings/settings_error.hpp"

namespace mirevast::settings {

std::string describe(const SettingsError& error) {
  switch (error.kind) {
    case SettingsError::Kind::invalid_account_id:
      return "invalid connected account id: " + error.detail;
  }
  return error.detail;
}

commands::CommandError to_failure(const SettingsError& error) {
  switch (error.kind) {
    case SettingsError::Kind::invalid_account_id:
      return commands::command_error("Ungültige Kennung des verbundenen Kontos.");
  }
  return commands::command_error(describe(error));
}

}  // namespace mirevast::settings
