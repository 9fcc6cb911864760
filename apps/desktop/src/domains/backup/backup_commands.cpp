#include "domains/backup/backup_commands.hpp"

#include "commands/data_folder_arg.hpp"
#include "commands/secret_args.hpp"
#include "db/cipher/key.hpp"
#include "db/encryption.hpp"
#include "domains/backup/create_backup.hpp"
#include "domains/backup/staged_restore.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::backup {

namespace {

constexpr auto kOwner = commands::Subsystem::database;

// The device's database key, under which a staged restore waits.
commands::Arg<db::cipher::Key> device_key(runtime::AppState& state,
                                          const std::filesystem::path& dir) {
  auto stored = db::load_or_create_database_key(*state.secrets, dir / db::kDatabaseFileName);
  if (!stored) {
    return std::unexpected(commands::Failure(commands::new_command_error(stored.error().text())));
  }
  platform::SecretText hex = platform::SecretText::take(*stored);
  auto literal = db::database_key_literal(hex.view());
  if (!literal) {
    return std::unexpected(commands::Failure(commands::new_command_error(literal.error().text())));
  }
  platform::SecretText literal_text = platform::SecretText::take(*literal);
  return *db::cipher::Key::parse(literal_text.view());
}

commands::Outcome create_backup_command(commands::Call& call) {
  auto passphrase = commands::take_secret_text(call, "passphrase");
  if (!passphrase) {
    return std::unexpected(passphrase.error());
  }
  auto destination = commands::required_text(call, "destPath");
  if (!destination) {
    return std::unexpected(destination.error());
  }
  auto state = commands::require_state(call);
  if (!state) {
    return std::unexpected(state.error());
  }
  auto made =
      backup::create_backup(*(*state)->pool, (*state)->data_dir, passphrase->view(), *destination);
  if (!made) {
    return std::unexpected(commands::Failure(made.error()));
  }
  return Json(nullptr);
}

commands::Outcome stage_restore_command(commands::Call& call) {
  auto passphrase = commands::take_secret_text(call, "passphrase");
  if (!passphrase) {
    return std::unexpected(passphrase.error());
  }
  auto backup_path = commands::required_text(call, "backupPath");
  if (!backup_path) {
    return std::unexpected(backup_path.error());
  }
  auto dir = commands::app_data_folder(call);
  if (!dir) {
    return std::unexpected(dir.error());
  }
  auto key = device_key(*call.state, *dir);
  if (!key) {
    return std::unexpected(key.error());
  }
  auto staged = backup::restore_from_backup(passphrase->view(), *backup_path, *dir, *key);
  if (!staged) {
    return std::unexpected(commands::Failure(commands::new_command_error(staged.error().text())));
  }
  return Json(nullptr);
}

commands::Outcome has_pending_restore_command(commands::Call& call) {
  auto dir = commands::app_data_folder(call);
  if (!dir) {
    return std::unexpected(dir.error());
  }
  return Json(backup::has_pending_restore(*dir));
}

}  // namespace

void register_backup_commands(commands::CommandRegistry& registry) {
  registry.add({"create_backup", commands::Kind::async, kOwner, false, create_backup_command});
  registry.add({"stage_restore", commands::Kind::async, kOwner, false, stage_restore_command});
  registry.add(
      {"has_pending_restore", commands::Kind::async, kOwner, false, has_pending_restore_command});
}

}  // namespace mirevast::backup
