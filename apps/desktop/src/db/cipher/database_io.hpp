#pragma once
// Reads and writes of an encrypted database file, in SQLite's VFS terms: each function takes the
// underlying file and answers an SQLite result code. With no key set, data passes through
// unchanged.

#include <sqlite3.h>

#include "db/cipher/database_codec.hpp"

namespace mirevast::db::cipher {

int read_database(DatabaseCodec& codec, sqlite3_file* file, void* buffer, int amount,
                  sqlite3_int64 offset);
int write_database(DatabaseCodec& codec, sqlite3_file* file, const void* buffer, int amount,
                   sqlite3_int64 offset);

}  // namespace mirevast::db::cipher
