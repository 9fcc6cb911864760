#include "domains/backup/image_check.hpp"

#include "db/damage_check.hpp"
#include "db/migrations.hpp"

namespace mirevast::backup {

namespace {

// Whatever stops the check counts as damage: the image is refused either way.
std::expected<void, BackupError> check_integrity(sqlite3* db) {
  auto found = db::find_unreadable_pages(db);
  if (!found || *found) {
    return std::unexpected(backup_failure(BackupError::Kind::damaged_database));
  }
  return {};
}

BackupError migration_refusal(const db::MigrationError& error) {
  switch (error.kind) {
    case db::MigrationErrorKind::unknown_version:
    case db::MigrationErrorKind::changed_checksum:
      return backup_failure(BackupError::Kind::incompatible);
    case db::MigrationErrorKind::failed_earlier:
      return backup_failure(BackupError::Kind::damaged_database);
    case db::MigrationErrorKind::failed_statement:
    case db::MigrationErrorKind::record:
      break;
  }
  // No readable record: not a database this program made.
  return backup_failure(BackupError::Kind::not_a_backup);
}

}  // namespace

std::expected<db::cipher::Connection, BackupError> open_image(WipedBytes& image) {
  auto db = db::cipher::open(":memory:", std::nullopt);
  if (!db) {
    return std::unexpected(database_failure(db.error().message));
  }
  const auto size = static_cast<sqlite3_int64>(image.size());
  if (sqlite3_deserialize(db->get(), "main", image.data(), size, size,
                          SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
    return std::unexpected(backup_failure(BackupError::Kind::not_a_backup));
  }
  return std::move(*db);
}

std::expected<void, BackupError> check_image(sqlite3* db) {
  if (auto intact = check_integrity(db); !intact) {
    return intact;
  }
  // Checks the record against this build's migrations and applies none of them.
  if (auto fits = db::apply_migrations(db, db::embedded_migrations(), 0); !fits) {
    return std::unexpected(migration_refusal(fits.error()));
  }
  return {};
}

}  // namespace mirevast::backup
