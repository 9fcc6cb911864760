/*
 * Turns an account error into the failure a command returns, either a fixed text or one built
 * round the cause. to_failure first branches on the kind; where it matters, the typed cause then
 * picks the wording or is converted by its own to_failure, and detail serves when that cause is
 * absent.
 */
#include "domains/account/account_error_commands.hpp"

#include <fmt/format.h>

#include "cloud/session_store.hpp"
#include "commands/to_failure.hpp"
#include "platform/file_error_text.hpp"

namespace mirevast::account {

namespace {

constexpr std::string_view kNoAccount =
    "Kein Konto bestimmt. Inhalte können ohne Konto nicht zugeordnet werden.";
constexpr std::string_view kNoKnownAccount =
    "Diese Inhalte gehören zu keinem bekannten Konto. Sie bleiben getrennt, bis ihre Herkunft "
    "geklärt ist.";
// {}: the organisation lookup's text. Only an odd answer asks to try again later: a missing
// or second organisation stays until somebody changes it, and the unreachable cloud says so
// itself.
constexpr std::string_view kAccountUnclear =
    "Das Konto konnte nicht eindeutig bestimmt werden ({}).";
// fmt checks format texts against their arguments at compile time, so they stay constexpr, with
// one {} each.
constexpr std::string_view kAccountUnclearForWrite =
    "Das Konto konnte nicht eindeutig bestimmt werden ({}). Bitte später erneut versuchen.";
// {}: the session service's message. The fourteen blanks after the dash belong to the text.
constexpr std::string_view kSignInUnchecked =
    "Die Anmeldung konnte gerade nicht geprüft werden ({}). Es wurde nichts gespeichert —"
    "              bitte später erneut versuchen. Ihre Anmeldung bleibt bestehen.";
constexpr std::string_view kCloudRequired =
    "CLOUD_REQUIRED: Diese Version von Mirevast verlangt eine aktive Cloud-Verbindung für "
    "Geschäftsdaten. Lokale Daten sind hier nur ein Lesecache — bitte melde dich an, um zu "
    "schreiben.";
constexpr std::string_view kNotSignedIn =
    "Nicht angemeldet. Vorgänge können ohne Konto nicht eindeutig zugeordnet werden.";

// True only for a lookup that got an unexpected response; other cloud errors, and an error without
// one, give false.
bool cause_may_pass(const AccountError& error) {
  const auto* lookup = std::get_if<cloud::CloudError>(&error.cause);
  return lookup != nullptr && lookup->kind == cloud::CloudError::Kind::unexpected_response;
}

// The session's own failure is passed on whole; without a SessionError, detail becomes the
// message.
commands::CommandError session_failure(const AccountError& error) {
  const auto* session = std::get_if<cloud::SessionError>(&error.cause);
  return session ? commands::to_failure(*session) : commands::command_error(error.detail);
}

}  // namespace

commands::CommandError to_failure(const AccountError& error) {
  switch (error.kind) {
    case AccountError::Kind::no_account:
      return commands::command_error(std::string(kNoAccount));
    case AccountError::Kind::unknown_account:
      return commands::command_error(std::string(kNoKnownAccount));
    case AccountError::Kind::session_failed:
      return session_failure(error);
    case AccountError::Kind::sign_in_unchecked:
      // Only the message of the inner failure goes into the sentence, whereas session_failed
      // returns that failure whole.
      return commands::command_error(fmt::format(kSignInUnchecked, session_failure(error).message));
    case AccountError::Kind::account_unclear:
      // Reading gets the text without a request to retry, whatever the cause.
      return commands::command_error(fmt::format(kAccountUnclear, cause_text(error)));
    case AccountError::Kind::account_unclear_for_write:
      // An unexpected response adds the request to retry; any other cause gives the same text as
      // for reading.
      return commands::command_error(cause_may_pass(error)
                                         ? fmt::format(kAccountUnclearForWrite, cause_text(error))
                                         : fmt::format(kAccountUnclear, cause_text(error)));
    case AccountError::Kind::cloud_required:
      return commands::command_error(std::string(kCloudRequired));
    case AccountError::Kind::not_signed_in:
      return commands::command_error(std::string(kNotSignedIn));
    case AccountError::Kind::sign_in_required:
      return commands::command_error(std::string(cloud::kSignInRequired));
    case AccountError::Kind::database:
      return commands::database_failure(error.detail);
    case AccountError::Kind::credential_store:
      // The typed error decides the failure; a credential_store error built without its cause
      // falls back on detail.
      if (const auto* store = std::get_if<platform::CredentialStoreError>(&error.cause)) {
        return commands::to_failure(*store);
      }
      return commands::credential_failure(error.detail);
    // With a code set, the text comes from the code alone and detail is not shown.
    case AccountError::Kind::file:
      // Only the JSON writer's refusal comes without a cause.
      return commands::command_error(error.code ? platform::file_error_text(error.code)
                                                : error.detail);
  }
  // Every named kind has returned by now, so this serves only a value outside the enum, which
  // describe names "account".
  return commands::command_error(describe(error));
}

}  // namespace mirevast::account
