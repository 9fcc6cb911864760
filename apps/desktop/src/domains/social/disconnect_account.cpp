#include "domains/social/disconnect_account.hpp"

#include "domains/audit/audit_log.hpp"
#include "domains/social/social_access.hpp"
#include "domains/social/social_connections.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::social {

SocialResult<void> disconnect_account(runtime::AppState& state, SocialPlatform platform) {
  MIREVAST_TRY(const std::string scope, account_scope(state));
  MIREVAST_TRY(const auto removed, delete_social_connection(state, scope, platform));
  if (removed) {
    audit::audit_committed_write(*state.pool, scope, platform_texts(platform).disconnected_action,
                                 kSocialEntityType, *removed, std::nullopt);
  }
  return {};
}

}  // namespace mirevast::social
