#pragma once
// The file object of the cipher VFS: it wraps a file of the underlying VFS and routes each
// read and write by the file's role (database, its journal, temporary file, other).

#include <sqlite3.h>

namespace mirevast::db::cipher {

// Bytes SQLite must allocate per file for the underlying VFS's files of `underlying_size`.
int cipher_file_size(int underlying_size);

// xOpen of the cipher VFS.
int open_cipher_file(sqlite3_vfs* underlying, sqlite3_filename name, sqlite3_file* file, int flags,
                     int* out_flags);

}  // namespace mirevast::db::cipher
