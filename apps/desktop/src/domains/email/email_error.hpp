#pragma once
// The one error of sending the test e-mail, by either way: the hosted e-mail function's cases
// (the texts every hosted function shares), and the direct way's, whose texts name the e-mail
// service and show what it or the HTTP client said.

#include <string>

#include "platform/secret_store.hpp"

namespace mirevast::email {

struct EmailError {
  enum class Kind {
    invalid_address,   // "from" or "to" is not one mailbox; nothing was sent
    not_configured,    // a connection text is blank
    session_expired,   // the function answered 401
    forbidden,         // detail: the function's reason
    unreachable,       // detail: the HTTP client's description, or the function's reason
    unexpected,        // detail: the function's reason or body
    no_key,            // no key of the e-mail service is stored
    credential_store,  // detail: the store's description, for the log
    service,           // detail: the whole text (the HTTP client's, or the service's answer)
  };
  Kind kind;
  std::string detail;
  // Of credential_store: how the store failed, which decides what the user is told.
  platform::CredentialStoreError::Kind store =
      platform::CredentialStoreError::Kind::platform_failure;

  bool operator==(const EmailError&) const = default;
};

std::string describe(const EmailError& error);

}  // namespace mirevast::email
