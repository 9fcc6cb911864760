/*
 * Keeps one process-wide flag that begin() claims and the destructor of the claiming object gives
 * back.
 */
#include "domains/local_migration/migration_run.hpp"

#include <atomic>

namespace mirevast::local_migration {

namespace {

std::atomic<bool> running{false};

}  // namespace

std::optional<MigrationRun> MigrationRun::begin() {
  // The exchange tests and sets in one atomic step, so two callers at once cannot both see false.
  if (running.exchange(true)) {
    return std::nullopt;
  }
  return MigrationRun();
}

MigrationRun::~MigrationRun() {
  // A moved-from object no longer holds the run; without this test, moving it into the optional
  // would clear the flag at once.
  if (held_) {
    running.store(false);
  }
}

}  // namespace mirevast::local_migration
