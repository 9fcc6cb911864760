#pragma once
// The command edge's half of LocalMigrationError: the failure the front end shows for it. Domain
// code never builds one; the commands that meet the error include this.

#include "commands/command_error.hpp"
#include "domains/local_migration/local_migration_error.hpp"

namespace mirevast::local_migration {

// The user's German text.
commands::CommandError to_failure(const LocalMigrationError& error);

}  // namespace mirevast::local_migration
