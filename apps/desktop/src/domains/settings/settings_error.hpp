#pragma once
// The one error of the settings domain.

#include <string>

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

}  // namespace mirevast::settings
