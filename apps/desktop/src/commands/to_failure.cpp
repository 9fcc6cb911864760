/*
 * Turns lower errors into the CommandError the front end shows, logging the lower text on the way.
 * The to_failure overloads choose by error type and hand over to database_failure or
 * credential_failure, which domains holding only a detail text call directly. A code is attached
 * only where the chat has to show this text instead of its own.
 */
#include "commands/to_failure.hpp"

#include "db/backup_note.hpp"
#include "db/db_error.hpp"
#include "db/encryption.hpp"
#include "logging/logging.hpp"
#include "platform/file_error_text.hpp"
#include "platform/secret_store.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::commands {

namespace {

constexpr std::string_view kTarget = "mirevast::commands::to_failure";

// The kinds that earn kKeyringUnusableCode; other kinds get their text without a code.
bool keyring_unusable(platform::CredentialStoreError::Kind kind) {
  using Kind = platform::CredentialStoreError::Kind;
  return kind == Kind::unavailable || kind == Kind::no_access;
}

// Damage does not go away with another try: the user is told the way to the newest backup.
CommandError damage_failure() {
  // When the data folder cannot be determined no backup can be named, so the general text is used,
  // but the damage code is still set.
  auto dir = runtime::data_dir();
  return command_error(dir ? db::damaged_database_text(*dir) : std::string(kDatabaseErrorText),
                       std::string(kDatabaseDamagedCode));
}

}  // namespace

CommandError disk_full_failure() {
  return command_error(platform::disk_full_text(), std::string(kDiskFullCode));
}

CommandError database_failure(std::string_view detail) {
  logging::error(kTarget, "database error", {{"error", std::string(detail)}});
  // Only words are left to go by here, so the engine's text is searched, for damage first and then
  // for a full disk; a text naming neither gets the general answer without a code.
  if (db::names_damage(detail)) {
    return damage_failure();
  }
  // Trying again cannot help a full disk: the user has to make room first.
  if (db::names_full_disk(detail)) {
    return disk_full_failure();
  }
  return command_error(std::string(kDatabaseErrorText));
}

// With no kind known, platform_failure stands in, so this path never sets the keyring code.
CommandError credential_failure(std::string_view detail) {
  return credential_failure(platform::CredentialStoreError::Kind::platform_failure, detail);
}

CommandError credential_failure(platform::CredentialStoreError::Kind kind,
                                std::string_view detail) {
  logging::error(kTarget, "credential store error", {{"error", std::string(detail)}});
  return command_error(
      std::string(platform::credential_error_text(kind)),
      keyring_unusable(kind) ? std::optional<std::string>(kKeyringUnusableCode) : std::nullopt);
}

CommandError to_failure(const db::DbError& error) {
  // The result code settles damage even if the message does not contain the engine's fixed
  // wording. This branch skips database_failure and therefore logs for itself; the other path is
  // logged there, so each error gives one record.
  if (error.kind == db::DbErrorKind::engine && db::is_damage_code(error.code)) {
    logging::error(kTarget, "database error", {{"error", error.message}});
    return damage_failure();
  }
  return database_failure(error.message);
}

CommandError to_failure(const platform::CredentialStoreError& error) {
  return credential_failure(error.kind, platform::describe(error));
}

CommandError to_failure(const db::DbEncryptionError& error) {
  logging::error(kTarget, "database key error", {{"error", log_text(error)}});
  return command_error(describe(error));
}

}  // namespace mirevast::commands
