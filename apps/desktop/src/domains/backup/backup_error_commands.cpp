#include "domains/backup/backup_error_commands.hpp"

#include "commands/args.hpp"
#include "commands/to_failure.hpp"
#include "db/backup_note.hpp"

namespace mirevast::backup {

commands::CommandError to_failure(const BackupError& error) {
  if (error.kind == BackupError::Kind::audit) {
    return commands::database_failure(error.detail);
  }
  // Damage met on the way is told with the way to the newest backup, as at any other read.
  if (error.kind == BackupError::Kind::database && db::names_damage(error.detail)) {
    return commands::database_failure(error.detail);
  }
  if (error.kind == BackupError::Kind::kept_file_too_large) {
    return commands::command_error(commands::file_too_large_text(commands::kMaxByteArgument));
  }
  return commands::command_error(describe(error));
}

}  // namespace mirevast::backup
