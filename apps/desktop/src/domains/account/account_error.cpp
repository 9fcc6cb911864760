#include "domains/account/account_error.hpp"

#include <fmt/format.h>

#include "commands/to_failure.hpp"
#include "platform/file_error_text.hpp"

namespace mirevast::account {

namespace {

constexpr std::string_view kNoAccount =
    "Kein Konto bestimmt. Inhalte können ohne Konto nicht zugeordnet werden.";
constexpr std::string_view kNoKnownAccount =
    "Diese Inhalte gehören zu keinem bekannten Konto. Sie bleiben getrennt, bis ihre Herkunft "
    "geklärt ist.";
// The organisation lookup's text while no hosted client is part of the program.
constexpr std::string_view kOrganisationUnknown =
    "Das Konto konnte nicht eindeutig bestimmt werden (Cloud-Verbindung ist nicht konfiguriert.).";
constexpr std::string_view kCloudRequired =
    "CLOUD_REQUIRED: Diese Version von Mirevast verlangt eine aktive Cloud-Verbindung für "
    "Geschäftsdaten. Lokale Daten sind hier nur ein Lesecache — bitte melde dich an, um zu "
    "schreiben.";

std::string_view kind_name(AccountError::Kind kind) {
  switch (kind) {
    case AccountError::Kind::no_account:
      return "no account";
    case AccountError::Kind::unknown_account:
      return "rows without owner";
    case AccountError::Kind::organisation_unknown:
      return "organisation unknown";
    case AccountError::Kind::cloud_required:
      return "cloud required";
    case AccountError::Kind::database:
      return "database";
    case AccountError::Kind::credential_store:
      return "credential store";
    case AccountError::Kind::file:
      return "file";
  }
  return "account";
}

}  // namespace

AccountError account_error(const db::DbError& error) {
  return {AccountError::Kind::database, error.message};
}

AccountError account_error(const platform::CredentialStoreError& error) {
  return {AccountError::Kind::credential_store, platform::describe(error)};
}

std::string describe(const AccountError& error) {
  return error.detail.empty() ? std::string(kind_name(error.kind))
                              : fmt::format("{}: {}", kind_name(error.kind), error.detail);
}

commands::CommandError to_failure(const AccountError& error) {
  switch (error.kind) {
    case AccountError::Kind::no_account:
      return commands::command_error(std::string(kNoAccount));
    case AccountError::Kind::unknown_account:
      return commands::command_error(std::string(kNoKnownAccount));
    case AccountError::Kind::organisation_unknown:
      return commands::command_error(std::string(kOrganisationUnknown));
    case AccountError::Kind::cloud_required:
      return commands::command_error(std::string(kCloudRequired));
    case AccountError::Kind::database:
      return commands::database_failure(error.detail);
    case AccountError::Kind::credential_store:
      return commands::credential_failure(error.detail);
    case AccountError::Kind::file:
      // Only the JSON writer's refusal comes without a cause.
      return commands::command_error(error.code ? platform::file_error_text(error.code)
                                                : error.detail);
  }
  return commands::command_error(describe(error));
}

}  // namespace mirevast::account
