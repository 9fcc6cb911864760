#pragma once
// The schema runner. The migrations are compiled into the program; each runs once in the life
// of a database, in its own transaction, and is recorded with the SHA-384 digest of its text.
// A record that does not fit this build (a failed step, a version this build does not carry,
// a text that changed since it was applied) stops the run before anything is touched.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "db/upgrade_progress.hpp"

namespace mirevast::db {

struct Migration {
  std::int64_t version;
  std::string_view description;
  std::string_view sql;
};

// The migrations built from apps/desktop/migrations, in ascending version order.
std::span<const Migration> embedded_migrations();

// One row per applied version lives in this table of the same database.
inline constexpr std::string_view kMigrationRecordTable = "schema_migrations";

enum class MigrationErrorKind {
  failed_earlier,    // the record holds a version that did not complete
  unknown_version,   // applied by a build that carries more migrations
  changed_checksum,  // the carried text differs from the one applied
  failed_statement,  // a statement of a migration failed; that migration was rolled back
  record,            // the record itself could not be read or written
};

struct MigrationError {
  MigrationErrorKind kind;
  std::int64_t version = 0;  // 0 where no version is concerned
  std::string message;
};

inline constexpr std::int64_t kAllVersions = std::numeric_limits<std::int64_t>::max();

// Checks the record against the given migrations (ascending by version) and applies, in
// order, those not yet recorded whose version is at most last_version, telling the observer
// which it applies and how many rows it has written. Their temporary files (the statement
// journal of a migration that rewrites a table) go to disk, through the cipher encrypted where
// the connection is, not into memory: a migration that builds an index anew would otherwise hold
// as much again as the index in memory.
std::expected<void, MigrationError> apply_migrations(sqlite3* db,
                                                     std::span<const Migration> migrations,
                                                     std::int64_t last_version = kAllVersions,
                                                     const UpgradeObserver& observer = {});

// The embedded migrations, all of them. A database without any schema gets the final schema in
// one step instead, recorded as every migration applied; any other is brought up to date one
// migration after another.
std::expected<void, MigrationError> run_migrations(sqlite3* db,
                                                   const UpgradeObserver& observer = {});

// The embedded migrations up to and including last_version; for databases of an older shape.
std::expected<void, MigrationError> run_migrations_up_to(sqlite3* db, std::int64_t last_version);

}  // namespace mirevast::db
