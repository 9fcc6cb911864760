/*
 * Fetches the session for one hosted call and keeps a failed read or renewal apart from nobody
 * being signed in.
 */
#include "domains/local_migration/migration_account.hpp"

#include "cloud/session_store.hpp"

namespace mirevast::local_migration {

MigrationResult<cloud::CloudSession> MigrationAccount::current_session() const {
  auto session = cloud::current_cloud_session(sessions_, settings_);
  if (!session) {
    return std::unexpected(local_migration_error(std::move(session).error()));
  }
  // The outer value is there but the inner one is empty: the lookup worked and found no session.
  if (!*session) {
    return std::unexpected(LocalMigrationError{LocalMigrationError::Kind::signed_out, {}});
  }
  return std::move(**session);
}

}  // namespace mirevast::local_migration
