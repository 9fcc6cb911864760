#pragma once
// An unencrypted copy of the live database, made in memory: sqlcipher_export into an attached
// in-memory database, serialised, detached. No plain page ever reaches a file.

#include <sqlite3.h>

#include <expected>

#include "domains/backup/backup_error.hpp"
#include "domains/backup/wiped_bytes.hpp"

namespace mirevast::backup {

std::expected<WipedBytes, BackupError> plain_database_image(sqlite3* db);

}  // namespace mirevast::backup
