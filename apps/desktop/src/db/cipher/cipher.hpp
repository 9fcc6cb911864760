#pragma once
// The encrypted database layer, for the connection pool and migrations.
//
//   register_vfs()                      once at start-up (open() also calls it)
//   Key::parse(text)                    "x'<64 hex>'" raw key, "x'<96 hex>'" raw key and salt,
//                                       other text passphrase, "" none
//   open(path, key)                     a connection; the key is checked before it returns, and
//                                       a file left in WAL mode is named as such
//   attach(db, path, schema, key)       ATTACH … KEY; no key attaches a plain file
//   SELECT sqlcipher_export('schema')   copy main into an attached database (any connection)
//   vacuum_into(db, path, key)          VACUUM INTO with a chosen key; plain SQL VACUUM INTO
//                                       writes the copy under the main database's key
//   redact_key_text(text)               strip key literals from a text before it is logged
//
// SQL on a connection opened through the VFS also understands PRAGMA key = "x'…'" (or a
// passphrase), sent before anything reads the file. Encrypted databases use the rollback
// journal; WAL is refused.

#include "db/cipher/connection.hpp"
#include "db/cipher/error.hpp"
#include "db/cipher/export.hpp"
#include "db/cipher/key.hpp"
#include "db/cipher/redact.hpp"
#include "db/cipher/vfs.hpp"
