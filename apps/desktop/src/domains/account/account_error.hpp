#pragma once
// The one error of the account domain: why a request has no account to act for, why a local
// business write is refused, or what failed underneath.

#include <string>
#include <system_error>

#include "commands/command_error.hpp"
#include "db/db_error.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::account {

struct AccountError {
  enum class Kind {
    no_account,            // the scope names no account
    unknown_account,       // rows from before accounts: they belong to nobody
    organisation_unknown,  // a signed-in account whose organisation is not known here
    cloud_required,        // a local business write in the shipped build
    database,
    credential_store,
    file,  // an export file could not be written
  };
  Kind kind;
  std::string detail;         // English, for the log: what the engine, store or file system said
  std::error_code code = {};  // a file error's cause, from which the user's text is chosen

  bool operator==(const AccountError&) const = default;
};

AccountError account_error(const db::DbError& error);
AccountError account_error(const platform::CredentialStoreError& error);

std::string describe(const AccountError& error);

// The user's German text for each kind; a failure underneath is logged and given its shared text.
commands::CommandError to_failure(const AccountError& error);

}  // namespace mirevast::account
