#pragma once
// Reads and writes on the real file below the codec, through that file's own methods: the
// bytes as they lie on disk.

#include <sqlite3.h>

namespace mirevast::db::cipher {

inline int read_raw(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  return file->pMethods->xRead(file, buffer, amount, offset);
}

inline int write_raw(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  return file->pMethods->xWrite(file, buffer, amount, offset);
}

}  // namespace mirevast::db::cipher
