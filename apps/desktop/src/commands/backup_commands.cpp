/*
 * Lets the front end write a backup, stage one for restoring and ask whether a restore is waiting.
 * Handlers with arguments read them first, then fetch the state or the data folder and pass
 * everything to the backup engine; the first failure ends the call and becomes its answer. Staging
 * and the pending check both resolve the folder through app_data_folder, so the check looks where
 * the staging wrote.
 */
#include "commands/backup_commands.hpp"

#include "backup/create_backup.hpp"
#include "backup/staged_restore.hpp"
#include "commands/data_folder_arg.hpp"
#include "commands/secret_args.hpp"
#include "db/cipher/key.hpp"
#include "db_encryption.hpp"
#include "state.hpp"

namespace mirevast::commands {

namespace {

constexpr int kOwner = 3;

// The device's database key, under which a staged restore waits.
Arg<db::cipher::Key> device_key(AppState& state, const std::filesystem::path& dir) {
  auto stored = load_or_create_database_key(*state.secrets, dir / kDatabaseFileName);
  if (!stored) {
    return std::unexpected(Failure(new_command_error(stored.error().text())));
  }
  // Key::parse is given the literal form, not the stored hex, hence the two steps. Both texts stay
  // in named SecretText locals because view() is read while the next form is built.
  platform::SecretText hex = platform::SecretText::take(*stored);
  auto literal = database_key_literal(hex.view());
  if (!literal) {
    return std::unexpected(Failure(new_command_error(literal.error().text())));
  }
  platform::SecretText literal_text = platform::SecretText::take(*literal);
  return *db::cipher::Key::parse(literal_text.view());
}

Outcome create_backup(Call& call) {
  auto passphrase = take_secret_text(call, "passphrase");
  if (!passphrase) {
    return std::unexpected(passphrase.error());
  }
  auto destination = required_text(call, "destPath");
  if (!destination) {
    return std::unexpected(destination.error());
  }
  auto state = require_state(call);
  if (!state) {
    return std::unexpected(state.error());
  }
  // Qualified, because the plain name is this handler. The double dereference goes through the Arg
  // first and then through the state pointer it holds.
  auto made =
      backup::create_backup(*(*state)->pool, (*state)->data_dir, passphrase->view(), *destination);
  if (!made) {
    return std::unexpected(Failure(made.error()));
  }
  return Json(nullptr);
}

Outcome stage_restore(Call& call) {
  auto passphrase = take_secret_text(call, "passphrase");
  if (!passphrase) {
    return std::unexpected(passphrase.error());
  }
  auto backup_path = required_text(call, "backupPath");
  if (!backup_path) {
    return std::unexpected(backup_path.error());
  }
  auto dir = app_data_folder(call);
  if (!dir) {
    return std::unexpected(dir.error());
  }
  // app_data_folder goes through require_state, so it has to come before call.state is
  // dereferenced. The passphrase belongs to the backup, while this key is for the staged copy.
  auto key = device_key(*call.state, *dir);
  if (!key) {
    return std::unexpected(key.error());
  }
  auto staged = backup::restore_from_backup(passphrase->view(), *backup_path, *dir, *key);
  if (!staged) {
    return std::unexpected(Failure(new_command_error(staged.error().text())));
  }
  return Json(nullptr);
}

Outcome has_pending_restore(Call& call) {
  auto dir = app_data_folder(call);
  if (!dir) {
    return std::unexpected(dir.error());
  }
  return Json(backup::has_pending_restore(*dir));
}

}  // namespace

void register_backup_commands(CommandRegistry& registry) {
  registry.add({"create_backup", Kind::async, kOwner, false, create_backup});
  registry.add({"stage_restore", Kind::async, kOwner, false, stage_restore});
  registry.add({"has_pending_restore", Kind::async, kOwner, false, has_pending_restore});
}

}  // namespace mirevast::commands
