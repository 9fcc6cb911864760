#pragma once
// The database inside a backup, opened read-only in memory and checked before it may replace
// the live one: a damaged image or one from a build whose migrations this build does not carry
// would otherwise stop every later start.

#include <expected>

#include "db/cipher/connection.hpp"
#include "domains/backup/backup_error.hpp"
#include "domains/backup/wiped_bytes.hpp"

namespace mirevast::backup {

// The connection reads `image` in place; the bytes must outlive it.
std::expected<db::cipher::Connection, BackupError> open_image(WipedBytes& image);

// "PRAGMA integrity_check" must answer "ok", and the migration record must name only versions
// and texts this build carries.
std::expected<void, BackupError> check_image(sqlite3* db);

}  // namespace mirevast::backup
