/*
 * Turns an open database into bytes: an in-memory database is attached under kSchema, the content
 * is exported into it, and its pages are serialised into a WipedBytes. Once attached, the schema
 * is detached whether or not the export succeeds, so that its name is free for the next call on
 * the same connection.
 */
#include "domains/backup/plain_image.hpp"

#include <openssl/crypto.h>

#include <algorithm>

#include "db/cipher/connection.hpp"
#include "db/cipher/export.hpp"

namespace mirevast::backup {

namespace {

constexpr const char* kSchema = "backup_plain_export";

// Copies SQLite's serialisation and wipes SQLite's buffer before it is freed.
std::expected<WipedBytes, BackupError> serialize_copy(sqlite3* db) {
  sqlite3_int64 size = 0;
  unsigned char* raw = sqlite3_serialize(db, kSchema, &size, 0);
  if (raw == nullptr) {
    return std::unexpected(database_failure("the in-memory copy could not be serialised"));
  }
  WipedBytes image(static_cast<std::size_t>(size));
  std::copy_n(raw, image.size(), image.data());
  // The wipe has to stand between the copy and the free: earlier it would destroy the image, later
  // it would touch released memory.
  OPENSSL_cleanse(raw, image.size());
  sqlite3_free(raw);
  return image;
}

std::expected<WipedBytes, BackupError> export_and_serialize(sqlite3* db) {
  if (auto exported = db::cipher::export_database(db, kSchema); !exported) {
    return std::unexpected(database_failure(exported.error().message));
  }
  return serialize_copy(db);
}

}  // namespace

std::expected<WipedBytes, BackupError> plain_database_image(sqlite3* db) {
  if (auto attached = db::cipher::attach(db, ":memory:", kSchema, std::nullopt); !attached) {
    return std::unexpected(database_failure(attached.error().message));
  }
  auto image = export_and_serialize(db);
  const bool detached = sqlite3_exec(db, "DETACH DATABASE backup_plain_export;", nullptr, nullptr,
                                     nullptr) == SQLITE_OK;
  // An export error is reported ahead of a failed detach. When only the detach fails, the finished
  // image is dropped and its destructor wipes it.
  if (image && !detached) {
    return std::unexpected(database_failure(sqlite3_errmsg(db)));
  }
  return image;
}

}  // namespace mirevast::backup
