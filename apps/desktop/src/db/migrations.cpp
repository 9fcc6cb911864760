/*
 * Brings a database to the schema the program carries, along one of two paths. An empty database
 * goes through create_final_schema, which writes schema and record in a single transaction; any
 * other goes through apply_migrations, which reads the record, checks it against the carried texts
 * and runs what is due. The emptiness test has to come before the record is read, because reading
 * creates the record table, and a database with that table no longer counts as empty. Both paths
 * leave the same kind of record rows, so later runs check them alike.
 */
#include "db/migrations.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <vector>

#include "base/try.hpp"
#include "db/final_schema.hpp"
#include "db/statement.hpp"

namespace mirevast::db {

namespace {

using Checksum = std::array<unsigned char, 48>;

struct AppliedVersion {
  std::int64_t version;
  bool success;
  std::vector<unsigned char> checksum;
};

constexpr std::string_view kCreateRecord = R"(
CREATE TABLE IF NOT EXISTS schema_migrations (
  version INTEGER PRIMARY KEY,
  description TEXT NOT NULL,
  installed_at TEXT NOT NULL DEFAULT (datetime('now')),
  success INTEGER NOT NULL,
  checksum BLOB NOT NULL,
  duration_ns INTEGER NOT NULL
))";

constexpr std::string_view kSelectApplied =
    "SELECT version, success, checksum FROM schema_migrations ORDER BY version";

// Success is written as 1 outright: the row is inserted in the transaction of the script it stands
// for, so a failure here leaves no row at all instead of one with 0.
constexpr std::string_view kInsertApplied =
    "INSERT INTO schema_migrations (version, description, success, checksum, duration_ns) "
    "VALUES (?, ?, 1, ?, ?)";

// Hashes the text byte for byte, so even a changed space or comment in the SQL of an applied
// migration gives another digest and makes check_applied refuse the database.
Checksum sha384(std::string_view text) {
  Checksum digest{};
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha384(), nullptr);
  return digest;
}

MigrationError record_error(const DbError& error) {
  return MigrationError{MigrationErrorKind::record, 0,
                        fmt::format("the migration record could not be used: {}", error.message)};
}

// Creates the table where it is missing, so a database that has never been migrated reads as an
// empty list and not as an error.
std::expected<std::vector<AppliedVersion>, MigrationError> read_applied(sqlite3* db) {
  if (auto created = execute_script(db, kCreateRecord); !created) {
    return std::unexpected(record_error(created.error()));
  }
  auto stmt = Statement::prepare(db, kSelectApplied);
  if (!stmt) {
    return std::unexpected(record_error(stmt.error()));
  }
  std::vector<AppliedVersion> applied;
  for (;;) {
    auto row = stmt->step();
    if (!row) {
      return std::unexpected(record_error(row.error()));
    }
    if (!*row) {
      return applied;
    }
    applied.push_back({stmt->column_int64(0), stmt->column_int64(1) != 0, stmt->column_blob(2)});
  }
}

const Migration* find_migration(std::span<const Migration> migrations, std::int64_t version) {
  const auto it = std::find_if(migrations.begin(), migrations.end(),
                               [version](const Migration& m) { return m.version == version; });
  return it == migrations.end() ? nullptr : &*it;
}

// Steps 1 and 2 of every run: the record must describe a history this build can continue.
std::expected<void, MigrationError> check_applied(std::span<const AppliedVersion> applied,
                                                  std::span<const Migration> migrations) {
  // Unfinished entries get a pass of their own, ahead of the comparison with the carried texts: if
  // version 9 is unfinished and version 7 is unknown, the run reports 9.
  for (const auto& entry : applied) {
    if (!entry.success) {
      return std::unexpected(MigrationError{
          MigrationErrorKind::failed_earlier, entry.version,
          fmt::format("migration {} is recorded as not completed; the database needs repair "
                      "before it can be used",
                      entry.version)});
    }
  }
  for (const auto& entry : applied) {
    const Migration* carried = find_migration(migrations, entry.version);
    if (carried == nullptr) {
      return std::unexpected(MigrationError{
          MigrationErrorKind::unknown_version, entry.version,
          fmt::format("migration {} was applied by a newer build of the program; this build "
                      "does not know it",
                      entry.version)});
    }
    const Checksum expected = sha384(carried->sql);
    // With both ends given, equal compares the lengths too: a stored digest that is empty or
    // shorter than 48 bytes counts as changed and is not read past its end.
    if (!std::equal(expected.begin(), expected.end(), entry.checksum.begin(),
                    entry.checksum.end())) {
      return std::unexpected(MigrationError{
          MigrationErrorKind::changed_checksum, entry.version,
          fmt::format("migration {} ({}) differs from the text applied to this database",
                      entry.version, carried->description)});
    }
  }
  return {};
}

bool is_applied(std::span<const AppliedVersion> applied, std::int64_t version) {
  return std::any_of(applied.begin(), applied.end(),
                     [version](const AppliedVersion& a) { return a.version == version; });
}

// The result is ignored on purpose: after some errors, such as a full disk, SQLite may have rolled
// back by itself, and ROLLBACK then only fails for want of a transaction. The caller reports the
// error that led here.
void roll_back(sqlite3* db) {
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

MigrationError statement_error(const Migration& migration, const DbError& error) {
  return MigrationError{MigrationErrorKind::failed_statement, migration.version,
                        fmt::format("migration {} ({}) failed: {}", migration.version,
                                    migration.description, error.message)};
}

// Opens no transaction of its own; the caller must have begun one, so that the row stands or falls
// with the schema change it records.
std::expected<void, DbError> record_applied(sqlite3* db, const Migration& migration,
                                            std::chrono::nanoseconds duration) {
  MIREVAST_TRY(auto stmt, Statement::prepare(db, kInsertApplied));
  const Checksum checksum = sha384(migration.sql);
  stmt.bind_int64(1, migration.version)
      .bind_text(2, migration.description)
      .bind_blob(3, checksum)
      .bind_int64(4, duration.count());
  return stmt.run();
}

// The rows a migration writes, told as it writes them: the engine's update hook counts every row
// written to a table with row ids (a full-text index's own tables too), its progress handler
// tells the count every so many steps of the engine. Both are taken off again at the end.
class WrittenRows {
 public:
  WrittenRows(sqlite3* db, const UpgradeObserver& observer, UpgradeProgress progress)
      : db_(db), observer_(observer), progress_(progress) {
    if (!observer_) {
      return;
    }
    // Told once before the script starts, because a short migration may end before the progress
    // handler fires for the first time.
    observer_(progress_);
    sqlite3_update_hook(db_, on_row, this);
    sqlite3_progress_handler(db_, kStepsBetweenTellings, on_steps, this);
  }
  // The engine holds a plain pointer to this object, so both hooks must be gone before it is. For
  // the same reason it cannot be copied.
  ~WrittenRows() {
    if (observer_) {
      sqlite3_update_hook(db_, nullptr, nullptr);
      sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    }
  }
  WrittenRows(const WrittenRows&) = delete;
  WrittenRows& operator=(const WrittenRows&) = delete;

 private:
  static constexpr int kStepsBetweenTellings = 100'000;

  // Counts changes, not distinct rows: a row inserted and later updated by the same script adds 2.
  static void on_row(void* self, int, const char*, const char*, sqlite3_int64) {
    ++static_cast<WrittenRows*>(self)->progress_.done;
  }
  static int on_steps(void* self) {
    auto& rows = *static_cast<WrittenRows*>(self);
    // The observer is called in the middle of a running statement, so it must not use this
    // connection.
    rows.observer_(rows.progress_);
    return 0;  // go on
  }

  sqlite3* db_;
  const UpgradeObserver& observer_;
  UpgradeProgress progress_;
};

// The connection's place for temporary files for the time of the migrations: on disk (encrypted
// by the cipher), then as it was.
class TemporaryFilesOnDisk {
 public:
  explicit TemporaryFilesOnDisk(sqlite3* db) : db_(db) {
    if (auto stmt = Statement::prepare(db_, "PRAGMA temp_store");
        stmt && stmt->step().value_or(false)) {
      before_ = stmt->column_int64(0);
    }
    (void)execute_script(db_, "PRAGMA temp_store = FILE");
  }
  ~TemporaryFilesOnDisk() {
    (void)execute_script(db_, fmt::format("PRAGMA temp_store = {}", before_));
  }
  TemporaryFilesOnDisk(const TemporaryFilesOnDisk&) = delete;
  TemporaryFilesOnDisk& operator=(const TemporaryFilesOnDisk&) = delete;

 private:
  sqlite3* db_;
  std::int64_t before_ = 0;
};

// Step 3 for one version: the script and its record commit together or not at all.
std::expected<void, MigrationError> apply_one(sqlite3* db, const Migration& migration,
                                              const UpgradeObserver& observer,
                                              UpgradeProgress progress) {
  // IMMEDIATE takes the write lock at once, so another writer makes the migration fail here,
  // before its script has run, and there is nothing to roll back yet.
  if (auto begun = execute_script(db, "BEGIN IMMEDIATE"); !begun) {
    return std::unexpected(statement_error(migration, begun.error()));
  }
  const auto started = std::chrono::steady_clock::now();
  const WrittenRows told(db, observer, progress);
  if (auto ran = execute_script(db, migration.sql); !ran) {
    roll_back(db);
    return std::unexpected(statement_error(migration, ran.error()));
  }
  // Measured before the record is written, since the row carries the value; the time the COMMIT
  // takes is not in it.
  const auto duration = std::chrono::steady_clock::now() - started;
  if (auto recorded = record_applied(db, migration, duration); !recorded) {
    roll_back(db);
    return std::unexpected(record_error(recorded.error()));
  }
  // A COMMIT that fails, for instance because the database is busy, can leave the transaction
  // open; without the rollback the connection would stay inside it.
  if (auto committed = execute_script(db, "COMMIT"); !committed) {
    roll_back(db);
    return std::unexpected(statement_error(migration, committed.error()));
  }
  return {};
}

// A database without a single schema object: a new one.
std::expected<bool, MigrationError> is_empty(sqlite3* db) {
  auto stmt = Statement::prepare(db, "SELECT 1 FROM sqlite_schema LIMIT 1");
  if (!stmt) {
    return std::unexpected(record_error(stmt.error()));
  }
  auto row = stmt->step();
  if (!row) {
    return std::unexpected(record_error(row.error()));
  }
  // A row means some table, index, view or trigger exists, so only a step without a row makes the
  // database empty.
  return !*row;
}

// The whole schema in one step, recorded as every migration applied: the state replaying them
// one by one would leave, without running each of them.
std::expected<void, MigrationError> create_final_schema(sqlite3* db,
                                                        std::span<const Migration> migrations) {
  // There must be at least one migration. A failure of the whole schema belongs to no single
  // version and is reported under the last: with versions 1 to 40 it names 40.
  const Migration& last = migrations.back();
  if (auto begun = execute_script(db, "BEGIN IMMEDIATE"); !begun) {
    return std::unexpected(statement_error(last, begun.error()));
  }
  auto failed = [&](MigrationError error) -> std::expected<void, MigrationError> {
    roll_back(db);
    return std::unexpected(std::move(error));
  };
  if (auto created = execute_script(db, kCreateRecord); !created) {
    return failed(record_error(created.error()));
  }
  if (auto ran = execute_script(db, final_schema_script()); !ran) {
    return failed(statement_error(last, ran.error()));
  }
  for (const Migration& migration : migrations) {
    // The digest is that of the migration's own text although its script never ran, so
    // check_applied accepts the row on the next start. The duration is 0 for the same reason.
    if (auto recorded = record_applied(db, migration, std::chrono::nanoseconds(0)); !recorded) {
      return failed(record_error(recorded.error()));
    }
  }
  if (auto committed = execute_script(db, "COMMIT"); !committed) {
    return failed(statement_error(last, committed.error()));
  }
  return {};
}

}  // namespace

std::expected<void, MigrationError> apply_migrations(sqlite3* db,
                                                     std::span<const Migration> migrations,
                                                     std::int64_t last_version,
                                                     const UpgradeObserver& observer) {
  MIREVAST_TRY(auto applied, read_applied(db));
  MIREVAST_TRY(check_applied(applied, migrations));
  std::vector<const Migration*> due;
  for (const auto& migration : migrations) {
    // Each version is looked up by itself, not compared with the highest recorded one: with 1, 2
    // and 4 recorded and 1 to 5 carried, 3 and 5 are due, and a last_version of 4 leaves only 3.
    if (migration.version <= last_version && !is_applied(applied, migration.version)) {
      due.push_back(&migration);
    }
  }
  if (due.empty()) {
    return {};
  }
  // Set up outside the transactions, since SQLite can refuse to change the temporary storage
  // inside one, and only once something is due.
  const TemporaryFilesOnDisk on_disk(db);
  UpgradeProgress progress{.step = UpgradeProgress::Step::migrating,
                           .migrations = static_cast<std::int64_t>(due.size())};
  for (const Migration* migration : due) {
    ++progress.migration;
    // The progress is passed by value, so the row count starts over for each migration while its
    // number goes on. The first failure ends the loop; what was committed before stays, and the
    // next run resumes at the failed version.
    MIREVAST_TRY(apply_one(db, *migration, observer, progress));
  }
  return {};
}

std::expected<void, MigrationError> run_migrations(sqlite3* db, const UpgradeObserver& observer) {
  MIREVAST_TRY(const bool empty, is_empty(db));
  if (empty) {
    return create_final_schema(db, embedded_migrations());
  }
  return apply_migrations(db, embedded_migrations(), kAllVersions, observer);
}

// Goes without the shortcut for empty databases, because the final schema would bring in versions
// above last_version as well.
std::expected<void, MigrationError> run_migrations_up_to(sqlite3* db, std::int64_t last_version) {
  return apply_migrations(db, embedded_migrations(), last_version);
}

}  // namespace mirevast::db
