#pragma once
// The one error of the settings domain.

#include <string>

#include "commands/command_error.hpp"

namespace mirevast::settings {

struct SettingsError {
  enum class Kind {
    invalid_account_id,  // a connected account's id that cannot name a secret
    unknown_provider,    // a model provider id that is not registered
  };
  Kind kind;
  std::string detail;

  bool operator==(const SettingsError&) const = default;
};

std::string describe(const SettingsError& error);
commands::CommandError to_failure(const SettingsError& error);

}  // namespace mirevast::settings
