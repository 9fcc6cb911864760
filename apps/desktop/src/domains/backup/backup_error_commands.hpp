#pragma once
// The command edge's half of BackupError: the failure the front end shows for it. Domain code never
// builds one; the commands that meet the error include this.

#include "commands/command_error.hpp"
#include "domains/backup/backup_error.hpp"

namespace mirevast::backup {

// The user's German text.
commands::CommandError to_failure(const BackupError& error);

}  // namespace mirevast::backup
