// The user's text for the hosted backend's errors: their descriptions are German already and
// leave the transport's and parser's words to the log; a credential-store failure under a
// session is the store's shared text.

#include "cloud/auth_client.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/session_store.hpp"
#include "commands/to_failure.hpp"

namespace mirevast::commands {

CommandError to_failure(const cloud::CloudError& error) {
  if (error.kind == cloud::CloudError::Kind::unreachable ||
      error.kind == cloud::CloudError::Kind::unexpected_response) {
    cloud::log_failure_detail(error.detail);
  }
  return command_error(describe(error));
}

CommandError to_failure(const cloud::CloudAuthError& error) {
  if (error.kind == cloud::CloudAuthError::Kind::unreachable ||
      error.kind == cloud::CloudAuthError::Kind::unexpected_response) {
    cloud::log_failure_detail(error.detail);
  }
  return command_error(describe(error));
}

CommandError to_failure(const cloud::SessionError& error) {
  if (error.kind == cloud::SessionError::Kind::credential_store) {
    return credential_failure(error.store, error.detail);
  }
  return command_error(describe(error));
}

}  // namespace mirevast::commands
