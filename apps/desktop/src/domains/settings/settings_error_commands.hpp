#pragma once
// The command edge's half of SettingsError: the failure the front end shows for it. Domain code
// never builds one; the commands that meet the error include this.

#include "commands/command_error.hpp"
#include "domains/settings/settings_error.hpp"

namespace mirevast::settings {

// The user's German text.
commands::CommandError to_failure(const SettingsError& error);

}  // namespace mirevast::settings
