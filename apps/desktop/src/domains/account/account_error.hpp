#pragma once
// The one error of the account domain: why a request has no account to act for, why a local
// business write is refused, or what failed underneath.

#include <string>
#include <system_error>
#include <variant>

#include "cloud/cloud_error.hpp"
#include "cloud/session_store.hpp"
#include "db/db_error.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::account {

struct AccountError {
  enum class Kind {
    no_account,       // the scope names no account
    unknown_account,  // rows from before accounts: they belong to nobody
    // The stored session could not be read or renewed (cause: the SessionError).
    session_failed,     // shown as the session service shows it
    sign_in_unchecked,  // before new data is stamped: the user learns that nothing was saved
    // The signed-in account's organisation could not be looked up (cause: the CloudError).
    account_unclear,            // for reading
    account_unclear_for_write,  // before new data is stamped: the user is asked to retry
    cloud_required,             // a local business write in the shipped build
    not_signed_in,     // write intents: cloud on and nobody signed in, so no account to file under
    sign_in_required,  // the cloud account's own data: the cloud is off or nobody signed in
    database,
    credential_store,
    file,  // an export file could not be written
  };
  Kind kind;
  std::string detail;         // English, for the log: what the engine, store or file system said
  std::error_code code = {};  // a file error's cause, from which the user's text is chosen
  // The hosted backend's failure that the user's text quotes, or the store's, whose kind decides
  // what the user is told.
  std::variant<std::monostate, cloud::CloudError, cloud::SessionError,
               platform::CredentialStoreError>
      cause = {};
};

AccountError account_error(const db::DbError& error);
AccountError account_error(const platform::CredentialStoreError& error);

std::string describe(const AccountError& error);

// The cause as the log reads it; German for the hosted backend, whose texts are the user's.
std::string cause_text(const AccountError& error);

}  // namespace mirevast::account
