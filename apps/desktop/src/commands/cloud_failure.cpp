// The user's text for the hosted backend's errors: their descriptions are German already; a
// credential-store failure under a session is the store's shared text.

#include "cloud/auth_client.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/session_store.hpp"
#include "commands/to_failure.hpp"

namespace mirevast::commands {

CommandError to_failure(const cloud::CloudError& error) {
  return command_error(describe(error));
}

CommandError to_failure(const cloud::CloudAuthError& error) {
  return command_error(describe(error));
}

CommandError to_failure(const cloud::SessionError& error) {
  if (error.kind == cloud::SessionError::Kind::credential_store) {
    return credential_failure(error.detail);
  }
  return command_error(describe(error));
}

}  // namespace mirevast::commands
