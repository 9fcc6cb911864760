/*
 * Chooses the command failure by the error's kind: database, cloud and session failures go through
 * the converters in commands, and the rest become a plain command error around the text of
 * describe().
 */
#include "domains/local_migration/local_migration_error_commands.hpp"

#include "commands/to_failure.hpp"

namespace mirevast::local_migration {

commands::CommandError to_failure(const LocalMigrationError& error) {
  switch (error.kind) {
    case LocalMigrationError::Kind::database:
      return commands::database_failure(error.detail);
    case LocalMigrationError::Kind::cloud:
      // The kind alone does not prove that a cause was stored, so it is tested before the
      // dereference; without one the error takes the plain path at the end.
      if (error.cloud_cause) {
        return commands::to_failure(*error.cloud_cause);
      }
      break;
    case LocalMigrationError::Kind::session:
      if (error.session_cause) {
        return commands::to_failure(*error.session_cause);
      }
      break;
    case LocalMigrationError::Kind::already_running:
    case LocalMigrationError::Kind::memory_service:
    case LocalMigrationError::Kind::signed_out:
      break;
  }
  return commands::command_error(describe(error));
}

}  // namespace mirevast::local_migration
