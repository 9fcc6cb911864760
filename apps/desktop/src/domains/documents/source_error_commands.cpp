#include "domains/documents/source_error_commands.hpp"

#include "commands/to_failure.hpp"
#include "db/backup_note.hpp"

namespace mirevast::documents {

commands::CommandError to_failure(const SourceError& error) {
  // Damage is told with the way to the newest backup, as at any other read.
  if (error.kind == SourceError::Kind::database && db::names_damage(error.detail)) {
    return commands::database_failure(error.detail);
  }
  return commands::command_error(describe(error));
}

}  // namespace mirevast::documents
