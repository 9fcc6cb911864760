#pragma once
// Reads and writes of an encrypted database file and of its rollback journal, in SQLite's
// VFS terms: each function takes the underlying file and answers an SQLite result code.
// With no key set, data passes through unchanged.

#include <sqlite3.h>

#include "db/cipher/database_codec.hpp"

namespace mirevast::db::cipher {

int read_database(DatabaseCodec& codec, sqlite3_file* file, void* buffer, int amount,
                  sqlite3_int64 offset);
int write_database(DatabaseCodec& codec, sqlite3_file* file, const void* buffer, int amount,
                   sqlite3_int64 offset);

// A journal record is a 4-byte page number, the page image and a checksum; only the page image
// carries data, so only it is encrypted, like the page itself, under the record's page number.
int read_journal(DatabaseCodec& codec, sqlite3_file* file, void* buffer, int amount,
                 sqlite3_int64 offset);
int write_journal(DatabaseCodec& codec, sqlite3_file* file, const void* buffer, int amount,
                  sqlite3_int64 offset);

}  // namespace mirevast::db::cipher
