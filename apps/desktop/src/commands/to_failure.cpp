#include "commands/to_failure.hpp"

#include "db/db_error.hpp"
#include "db/encryption.hpp"
#include "logging/logging.hpp"
#include "platform/file_error_text.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::commands {

namespace {

constexpr std::string_view kTarget = "mirevast::error";

static_assert(platform::kLongestSecret == 1280 && platform::kLongestEntryName == 513,
              "kCredentialTooLongText names these limits");

CommandError logged_credential_failure(std::string_view detail, std::string_view text) {
  logging::error(kTarget, "credential store error", {{"error", std::string(detail)}});
  return command_error(std::string(text));
}

}  // namespace

CommandError database_failure(std::string_view detail) {
  logging::error(kTarget, "database error", {{"error", std::string(detail)}});
  // Trying again cannot help a full disk: the user has to make room first.
  if (db::names_full_disk(detail)) {
    return command_error(platform::disk_full_text());
  }
  return command_error(std::string(kDatabaseErrorText));
}

CommandError credential_failure(std::string_view detail) {
  return logged_credential_failure(detail, kCredentialErrorText);
}

CommandError to_failure(const db::DbError& error) {
  return database_failure(error.message);
}

CommandError to_failure(const platform::CredentialStoreError& error) {
  const bool too_long = error.kind == platform::CredentialStoreError::Kind::too_long;
  return logged_credential_failure(platform::describe(error),
                                   too_long ? kCredentialTooLongText : kCredentialErrorText);
}

CommandError to_failure(const db::DbEncryptionError& error) {
  logging::error(kTarget, "database key error", {{"error", log_text(error)}});
  return command_error(describe(error));
}

}  // namespace mirevast::commands
