#include "domains/documents/source_error_commands.hpp"

#include "commands/to_failure.hpp"
#include "db/backup_note.hpp"

namespace mirevast::documents {

commands::CommandError to_failure(const SourceError& error) {
  // Damage is told with the way to the newest backup, as at any other read, and a full disk as
  // every write tells it.
  if (error.kind == SourceError::Kind::database &&
      (db::names_damage(error.detail) || db::names_full_disk(error.detail))) {
    return commands::database_failure(error.detail);
  }
  if (error.kind == SourceError::Kind::disk_full) {
    return commands::disk_full_failure();
  }
  return commands::command_error(describe(error));
}

}  // namespace mirevast::documents
