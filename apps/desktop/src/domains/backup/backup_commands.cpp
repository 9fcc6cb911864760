/*
 * Connects the front end's backup commands to the domain functions. Each handler takes its
 * arguments from the call, does its work through those functions and answers with JSON, leaving at
 * the first step that fails. The order of steps matters for that reason: arguments and paths are
 * checked before the pool, the device key or a kept file is touched. The handlers are local to
 * this file and are reached through the registry.
 */
#include "domains/backup/backup_commands.hpp"

#include "base/base64.hpp"
#include "base/try.hpp"
#include "commands/call_file.hpp"
#include "commands/data_folder_arg.hpp"
#include "commands/secret_args.hpp"
#include "db/cipher/key.hpp"
#include "db/encryption.hpp"
#include "domains/backup/backup_error_commands.hpp"
#include "domains/backup/create_backup.hpp"
#include "domains/backup/kept_file.hpp"
#include "domains/backup/staged_restore.hpp"
#include "domains/backup/user_path.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::backup {

namespace {

constexpr auto kOwner = commands::Subsystem::database;

// The device's database key, under which a staged restore waits.
commands::Arg<db::cipher::Key> device_key(runtime::AppState& state,
                                          const std::filesystem::path& dir) {
  MIREVAST_TRY(std::string stored,
               db::load_or_create_database_key(*state.secrets, dir / db::kDatabaseFileName));
  // Both forms of the key are handed to a SecretText as soon as they exist, and the steps after
  // that use only its view.
  const platform::SecretText hex = platform::SecretText::take(stored);
  MIREVAST_TRY(std::string literal, db::database_key_literal(hex.view()));
  const platform::SecretText literal_text = platform::SecretText::take(literal);
  // Relies on Key::parse accepting every literal that database_key_literal produces, so the two
  // formats must change together.
  return *db::cipher::Key::parse(literal_text.view());
}

commands::Outcome create_backup_command(commands::Call& call) {
  MIREVAST_TRY(const platform::SecretText passphrase,
               commands::take_secret_text(call, "passphrase"));
  MIREVAST_TRY(const commands::CallFile destination, commands::destination_file(call, "destPath"));
  // A path that cannot be used is refused before the application state is asked for, so no backup
  // work starts for it.
  MIREVAST_TRY(require_usable_path(destination.path()));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // The backup code is given the destination's path and its staged value side by side;
  // delivered_file runs only once the backup has succeeded.
  MIREVAST_TRY(create_backup(*state->pool, state->data_dir, passphrase.view(), destination.path(),
                             destination.staged()));
  return commands::delivered_file(destination, Json(nullptr));
}

// A file the program keeps for the user (an invoice's PDF or XRechnung, a data export), sent to
// a browser under the plain name it is to carry.
commands::Outcome download_kept_file_command(commands::Call& call) {
  MIREVAST_TRY(const std::string path, commands::required_text(call, "path"));
  MIREVAST_TRY(const std::string file_name, commands::required_text(call, "fileName"));
  // The name plays no part in finding the file. It is only checked and sent back in the answer,
  // while `path` alone decides what is read.
  if (!commands::is_plain_file_name(file_name)) {
    return std::unexpected(commands::command_error("Der Dateiname ist ungültig."));
  }
  MIREVAST_TRY(const std::filesystem::path dir, commands::app_data_folder(call));
  // to_failure names this same limit in its text for a file that is too large, so both places must
  // use one constant.
  MIREVAST_TRY(const std::string bytes, read_kept_file(dir, path, commands::kMaxByteArgument));
  // The file may hold arbitrary bytes, which a JSON string cannot carry as they are, hence base64.
  return Json{{"fileName", file_name}, {"bytes", base::base64_encode(bytes)}};
}

commands::Outcome stage_restore_command(commands::Call& call) {
  MIREVAST_TRY(const platform::SecretText passphrase,
               commands::take_secret_text(call, "passphrase"));
  MIREVAST_TRY(const commands::CallFile backup, commands::source_file(call, "backupPath"));
  MIREVAST_TRY(require_usable_path(backup.path()));
  MIREVAST_TRY(const std::filesystem::path dir, commands::app_data_folder(call));
  // Two secrets are at work here: the passphrase belongs to the backup being read, the device key
  // to the copy that waits in the data folder. The device key is fetched only after the backup's
  // path has been accepted.
  MIREVAST_TRY(const db::cipher::Key key, device_key(*call.state, dir));
  MIREVAST_TRY(restore_from_backup(passphrase.view(), backup.path(), dir, key));
  return Json(nullptr);
}

commands::Outcome has_pending_restore_command(commands::Call& call) {
  MIREVAST_TRY(const std::filesystem::path dir, commands::app_data_folder(call));
  return Json(has_pending_restore(dir));
}

}  // namespace

void register_backup_commands(commands::CommandRegistry& registry) {
  // The strings are the names under which the commands are registered, so renaming one also
  // affects whoever calls it.
  registry.add({"create_backup", commands::Kind::async, kOwner, false, create_backup_command});
  registry.add(
      {"download_kept_file", commands::Kind::async, kOwner, false, download_kept_file_command});
  registry.add({"stage_restore", commands::Kind::async, kOwner, false, stage_restore_command});
  registry.add(
      {"has_pending_restore", commands::Kind::async, kOwner, false, has_pending_restore_command});
}

}  // namespace mirevast::backup
