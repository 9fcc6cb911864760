#pragma once
// The failures of the causes every domain shares that keeps a connected account's secret in
// the keyring: the account scope, the secret's name, the keyring itself and the database. Its
// own kinds each domain still answers itself.

#include <optional>

#include "commands/command.hpp"
#include "commands/command_error.hpp"
#include "commands/to_failure.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/settings/settings_error_commands.hpp"

namespace mirevast::settings {

// None for a kind that is not one of the shared causes.
template <typename Error>
std::optional<commands::CommandError> linked_account_failure(const Error& error) {
  using Kind = decltype(error.kind);
  switch (error.kind) {
    case Kind::account:
      return account::to_failure(*error.account_cause);
    case Kind::settings:
      return to_failure(*error.settings_cause);
    case Kind::credentials:
      return commands::to_failure(*error.credential_cause);
    case Kind::database:
      return commands::database_failure(error.detail);
    default:
      return std::nullopt;
  }
}

}  // namespace mirevast::settings
