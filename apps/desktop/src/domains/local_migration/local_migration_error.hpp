#pragma once
// The one error of the move of local data into the cloud account: a local read that failed
// (which ends a run), a run refused before it began, and the failure of one hosted write or
// listing, whose display text goes into the run's warning.

#include <expected>
#include <optional>
#include <string>

#include "cloud/cloud_error.hpp"
#include "cloud/session_store.hpp"
#include "db/db_error.hpp"
#include "domains/memory/cloud/memory_cloud.hpp"

namespace mirevast::local_migration {

inline constexpr std::string_view kAlreadyRunningText =
    "Die Übernahme der lokalen Daten läuft bereits.";

struct LocalMigrationError {
  enum class Kind {
    database,         // detail: the engine's text
    already_running,  // another move has not finished yet
    cloud,            // cause: the hosted backend's failure
    memory_service,   // detail: the hosted memory service's display text
    session,          // cause: the session could not be read or renewed mid-run
    signed_out,       // the session was gone when a write wanted it
  };
  Kind kind;
  std::string detail;
  std::optional<cloud::CloudError> cloud_cause = {};
  std::optional<cloud::SessionError> session_cause = {};
};

LocalMigrationError local_migration_error(const db::DbError& error);
LocalMigrationError local_migration_error(cloud::CloudError error);
LocalMigrationError local_migration_error(cloud::SessionError error);
LocalMigrationError local_migration_error(const memory::CloudMemoryError& error);

template <typename T>
using MigrationResult = std::expected<T, LocalMigrationError>;

// The display text: German where the cause's is, as logged after a warning's fixed text.
std::string describe(const LocalMigrationError& error);

}  // namespace mirevast::local_migration
