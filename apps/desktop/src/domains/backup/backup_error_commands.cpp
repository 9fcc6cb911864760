/*
 * Chooses the failure a command reports for a backup error. Kinds that need special treatment are
 * tested first, and the rest get the text from describe(). A damaged live database is also logged,
 * since its detail is not part of the user's text.
 */
#include "domains/backup/backup_error_commands.hpp"

#include "commands/args.hpp"
#include "commands/to_failure.hpp"
#include "db/backup_note.hpp"
#include "logging/logging.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::backup {

namespace {

constexpr std::string_view kTarget = "mirevast::backup";

commands::CommandError live_damage_refusal(const BackupError& error) {
  logging::error(kTarget, "no backup of a damaged database", {{"error", error.detail}});
  const auto dir = runtime::data_dir();
  // Without a data folder the plain description stands in for the fuller text. The code is the
  // same either way, so a caller can recognise the case without reading the message.
  return commands::command_error(
      dir ? db::unbacked_damage_text(*dir, error.damage) : describe(error),
      std::string(commands::kDatabaseDamagedCode));
}

}  // namespace

commands::CommandError to_failure(const BackupError& error) {
  // An audit error takes this route whatever its detail says, unlike a database error, which must
  // name damage.
  if (error.kind == BackupError::Kind::audit) {
    return commands::database_failure(error.detail);
  }
  // Damage met on the way is told with the way to the newest backup, as at any other read.
  if (error.kind == BackupError::Kind::database && db::names_damage(error.detail)) {
    return commands::database_failure(error.detail);
  }
  if (error.kind == BackupError::Kind::live_damaged) {
    return live_damage_refusal(error);
  }
  if (error.kind == BackupError::Kind::kept_file_too_large) {
    return commands::command_error(commands::file_too_large_text(commands::kMaxByteArgument));
  }
  return commands::command_error(describe(error));
}

}  // namespace mirevast::backup
