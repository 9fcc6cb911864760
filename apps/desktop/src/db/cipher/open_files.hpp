#pragma once
// What the VFS must know across files: which database a journal belongs to (SQLite opens the
// journal by name, within the same pager) and which database is a connection's main one
// (an attached file without a key of its own takes the main database's key, as VACUUM INTO
// and ATTACH without KEY do in the reference implementation).

#include <sqlite3.h>

#include <memory>

#include "db/cipher/database_codec.hpp"

namespace mirevast::db::cipher {

// `name` is the very pointer SQLite passed to xOpen; journals find it through
// sqlite3_filename_database().
void add_open_database(const char* name, const std::shared_ptr<DatabaseCodec>& codec);
void remove_open_database(const char* name);
std::shared_ptr<DatabaseCodec> find_open_database(const char* name);

// Called when a database file learns its connection. The first file of a connection becomes
// its main database and nothing is returned; a later one gets the main database's codec.
std::shared_ptr<DatabaseCodec> bind_to_connection(sqlite3* db, const void* file,
                                                  const std::shared_ptr<DatabaseCodec>& codec);
void unbind_from_connection(sqlite3* db, const void* file);

}  // namespace mirevast::db::cipher
