/*
 * Puts two commands into the registry and holds their handlers: one answers what a move would
 * concern from the local database alone, the other runs the move. Each handler collects what its
 * domain function needs from the call, passes it on and turns the result into JSON; the first step
 * that fails ends the handler.
 */
#include "domains/local_migration/local_migration_commands.hpp"

#include "base/try.hpp"
#include "commands/cloud_call.hpp"
#include "commands/with_connection.hpp"
#include "domains/local_migration/local_data_detection.hpp"
#include "domains/local_migration/local_migration_error_commands.hpp"
#include "domains/local_migration/migrate_local_rows.hpp"
#include "domains/local_migration/migration_run.hpp"

namespace mirevast::local_migration {

namespace {

constexpr auto kOwner = commands::Subsystem::cloud;

commands::Outcome detect_local_data_command(commands::Call& call) {
  MIREVAST_TRY(db::Pool* const pool, commands::database_pool(call));
  MIREVAST_TRY(const LocalDataDetection detection, detect_local_data(*pool));
  return local_data_detection_json(detection);
}

commands::Outcome migrate_local_data_command(commands::Call& call) {
  // Taken before the sign-in and the pool, so a second call is refused while the first is still
  // busy with those. `run` has to stay a named local: its destructor clears the flag on each way
  // out, early failures included.
  const auto run = MigrationRun::begin();
  if (!run) {
    return std::unexpected(LocalMigrationError{LocalMigrationError::Kind::already_running, {}});
  }
  MIREVAST_TRY(commands::SignedInCloud cloud, commands::signed_in_cloud(call));
  MIREVAST_TRY(db::Pool* const pool, commands::database_pool(call));
  // The account keeps only a reference to the secret store, so the store has to outlive it; the
  // settings are moved out of `cloud`.
  const MigrationAccount account(std::move(cloud.settings), *call.state->secrets);
  MIREVAST_TRY(const MigrationReport report, migrate_local_rows_to_cloud(*pool, account));
  return migration_report_json(report);
}

}  // namespace

void register_local_migration_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  registry.add(
      {"detect_local_data_for_migration", Kind::async, kOwner, false, detect_local_data_command});
  registry.add(
      {"migrate_local_data_to_cloud", Kind::async, kOwner, false, migrate_local_data_command});
}

}  // namespace mirevast::local_migration
