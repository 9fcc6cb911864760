/*
 * Folds the failures of the database, the cloud backend, the session and the memory service into
 * one error type and turns that type back into display text. The overload is picked by the
 * argument's type, so generic callers such as MigrationAccount::call convert a failure without
 * knowing its source. Cloud and session failures keep their whole cause, from which to_failure
 * builds its answer; the other two keep only text.
 */
#include "domains/local_migration/local_migration_error.hpp"

#include "cloud/session_store.hpp"

namespace mirevast::local_migration {

LocalMigrationError local_migration_error(const db::DbError& error) {
  return {LocalMigrationError::Kind::database, error.message};
}

LocalMigrationError local_migration_error(cloud::CloudError error) {
  // The empty braces fill `detail`, so that the cause lands in its own member.
  return {LocalMigrationError::Kind::cloud, {}, std::move(error)};
}

LocalMigrationError local_migration_error(cloud::SessionError error) {
  return {LocalMigrationError::Kind::session, {}, std::nullopt, std::move(error)};
}

LocalMigrationError local_migration_error(const memory::CloudMemoryError& error) {
  return {LocalMigrationError::Kind::memory_service, memory::describe(error)};
}

std::string describe(const LocalMigrationError& error) {
  switch (error.kind) {
    case LocalMigrationError::Kind::database:
    case LocalMigrationError::Kind::memory_service:
      return error.detail;
    case LocalMigrationError::Kind::already_running:
      return std::string(kAlreadyRunningText);
    case LocalMigrationError::Kind::cloud:
      return error.cloud_cause ? cloud::describe(*error.cloud_cause) : error.detail;
    case LocalMigrationError::Kind::session:
      return error.session_cause ? cloud::describe(*error.session_cause) : error.detail;
    case LocalMigrationError::Kind::signed_out:
      return std::string(cloud::kSignInRequired);
  }
  // Reached only by a value outside the enumerators; without a default label a compiler can point
  // out a new kind missing above.
  return error.detail;
}

}  // namespace mirevast::local_migration
