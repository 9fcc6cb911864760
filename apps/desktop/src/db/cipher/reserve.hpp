#pragma once
// An encrypted page keeps its IV and HMAC in the last 80 bytes, so SQLite must leave them
// free. The reserve can only be chosen before a file's first page exists; on an existing file
// these calls change nothing.

#include <sqlite3.h>

namespace mirevast::db::cipher {

// Asks the VFS whether the file of `schema` is encrypted and, if so, reserves the bytes.
void request_cipher_reserve(sqlite3* db, const char* schema);

// The schema name of the database file SQLite opened as `file_name`, or null.
const char* schema_of_file(sqlite3* db, const char* file_name);

}  // namespace mirevast::db::cipher
