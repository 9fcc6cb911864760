/*
 * Turns a settings error into one line, a fixed prefix before the detail; a kind outside the
 * switch gives the bare detail.
 */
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

}  // namespace mirevast::settings
