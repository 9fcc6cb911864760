#pragma once
// The cipher VFS: a shim over SQLite's default VFS that encrypts database files opened with a
// key, their rollback journals and every temporary file. It is registered under its own name,
// never as the default, so plain databases elsewhere open as before.
//
// A database file gets its key in one of three ways:
//   - handed over by open()/attach()/vacuum_into() (see key_handoff.hpp) before SQLite opens it;
//   - "PRAGMA key = 'passphrase'" or PRAGMA key = "x'<64 or 96 hex>'" on the connection, sent
//     before anything reads the file ('' means no key: a plain file);
//   - an attached file with neither takes the key of the connection's main database (so a
//     VACUUM INTO of an encrypted database writes an encrypted copy under the same key).
// WAL is refused for encrypted databases; they use the rollback journal.

#include <sqlite3.h>

#include <expected>

#include "db/cipher/error.hpp"

namespace mirevast::db::cipher {

inline constexpr const char* kVfsName = "mirevast-cipher";

// File control answered by the VFS: the reserved bytes per page the file needs (80 when it is
// encrypted, else 0). Used to set SQLITE_FCNTL_RESERVE_BYTES before a new file's first page.
inline constexpr int kFcntlWantedReserve = 0x6d726331;

// Registers the VFS and the sqlcipher_export() SQL function for every new connection. Safe to
// call from any thread, any number of times; the work happens once.
std::expected<void, Error> register_vfs();

}  // namespace mirevast::db::cipher
