#include "commands/to_failure.hpp"

#include "db/db_error.hpp"
#include "db/encryption.hpp"
#include "logging/logging.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::commands {

namespace {

constexpr std::string_view kTarget = "mirevast::error";

}  // namespace

CommandError database_failure(std::string_view detail) {
  logging::error(kTarget, "database error", {{"error", std::string(detail)}});
  return command_error(std::string(kDatabaseErrorText));
}

CommandError credential_failure(std::string_view detail) {
  logging::error(kTarget, "credential store error", {{"error", std::string(detail)}});
  return command_error(std::string(kCredentialErrorText));
}

CommandError to_failure(const db::DbError& error) {
  return database_failure(error.message);
}

CommandError to_failure(const platform::CredentialStoreError& error) {
  return credential_failure(platform::describe(error));
}

CommandError to_failure(const db::DbEncryptionError& error) {
  return command_error(describe(error));
}

}  // namespace mirevast::commands
