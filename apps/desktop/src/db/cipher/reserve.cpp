/*
 * Sets the page reserve the VFS asks for and maps an opened file's name back to its schema.
 */
#include "db/cipher/reserve.hpp"

#include "db/cipher/vfs.hpp"

namespace mirevast::db::cipher {

void request_cipher_reserve(sqlite3* db, const char* schema) {
  int wanted = 0;
  // A failed query or a wanted size of 0 leaves the reserve as it is.
  if (sqlite3_file_control(db, schema, kFcntlWantedReserve, &wanted) != SQLITE_OK || wanted == 0) {
    return;
  }
  sqlite3_file_control(db, schema, SQLITE_FCNTL_RESERVE_BYTES, &wanted);
}

const char* schema_of_file(sqlite3* db, const char* file_name) {
  // sqlite3_db_name returns null past the last schema, which ends the loop.
  for (int i = 0; const char* schema = sqlite3_db_name(db, i); ++i) {
    // sqlite3_db_filename() hands back the pointer the pager gave to xOpen.
    if (sqlite3_db_filename(db, schema) == file_name)
      return schema;
  }
  return nullptr;
}

}  // namespace mirevast::db::cipher
