#include "domains/social/social_access.hpp"

#include "domains/account/account_scope.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::social {

SocialResult<std::string> account_scope(runtime::AppState& state) {
  return from_result(account::session_account_scope(state));
}

SocialResult<platform::SecretStore*> secrets_of(runtime::AppState& state) {
  if (!state.secrets) {
    return std::unexpected(social_error(
        platform::CredentialStoreError{platform::CredentialStoreError::Kind::unavailable,
                                       "no credential store in the application state"}));
  }
  return state.secrets.get();
}

}  // namespace mirevast::social
