/*
 * Builds account errors from database and credential store failures and renders errors as log
 * text. describe joins a kind's short name with cause_text, which prefers a cloud or session cause
 * over detail.
 */
#include "domains/account/account_error.hpp"

#include <fmt/format.h>

namespace mirevast::account {

namespace {

// Related kinds share a name, so the name alone does not tell a lookup for reading from one for
// writing.
std::string_view kind_name(AccountError::Kind kind) {
  switch (kind) {
    case AccountError::Kind::no_account:
      return "no account";
    case AccountError::Kind::unknown_account:
      return "rows without owner";
    case AccountError::Kind::session_failed:
    case AccountError::Kind::sign_in_unchecked:
      return "session";
    case AccountError::Kind::account_unclear:
    case AccountError::Kind::account_unclear_for_write:
      return "organisation lookup";
    case AccountError::Kind::cloud_required:
      return "cloud required";
    case AccountError::Kind::not_signed_in:
    case AccountError::Kind::sign_in_required:
      return "not signed in";
    case AccountError::Kind::database:
      return "database";
    case AccountError::Kind::credential_store:
      return "credential store";
    case AccountError::Kind::file:
      return "file";
  }
  // Reached only by a value outside the enum; every named kind returns above.
  return "account";
}

}  // namespace

std::string cause_text(const AccountError& error) {
  if (const auto* lookup = std::get_if<cloud::CloudError>(&error.cause)) {
    return cloud::describe(*lookup);
  }
  if (const auto* session = std::get_if<cloud::SessionError>(&error.cause)) {
    return cloud::describe(*session);
  }
  // A credential store cause ends up here too, as account_error has already put its description in
  // detail.
  return error.detail;
}

AccountError account_error(const db::DbError& error) {
  return {AccountError::Kind::database, error.message};
}

AccountError account_error(const platform::CredentialStoreError& error) {
  return {.kind = AccountError::Kind::credential_store,
          .detail = platform::describe(error),
          .cause = error};
}

std::string describe(const AccountError& error) {
  const std::string cause = cause_text(error);
  // Kind file with detail "disk full" gives "file: disk full"; an empty cause leaves just "file".
  return cause.empty() ? std::string(kind_name(error.kind))
                       : fmt::format("{}: {}", kind_name(error.kind), cause);
}

}  // namespace mirevast::account
