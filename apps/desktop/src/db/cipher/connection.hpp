#pragma once
// Connections through the cipher VFS, and the two operations whose key SQLite's own SQL
// cannot carry here: ATTACH … KEY and VACUUM INTO with a chosen key.

#include <sqlite3.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "db/cipher/error.hpp"
#include "db/cipher/key.hpp"

namespace mirevast::db::cipher {

struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

inline constexpr int kDefaultOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

// Opens `path` through the cipher VFS (registering it first). With a key the file is encrypted,
// and a new file is created encrypted; without one it is a plain SQLite file. Temporary
// storage is kept in memory. A key that does not open the file fails here, and the file is
// left as it was; so does an encrypted file in WAL mode, with a text that says so. The busy
// time-out holds from the first statement on, the key check included: a connection opened while
// another one commits waits for it instead of failing as locked.
std::expected<Connection, Error> open(const std::filesystem::path& path,
                                      const std::optional<Key>& key, int flags = kDefaultOpenFlags,
                                      std::chrono::milliseconds busy_timeout = {});

// ATTACH DATABASE `path` AS `schema` with `key`; no key attaches a plain file (the KEY '' of
// the reference implementation). Plain SQL ATTACH cannot pass a key here: stock SQLite drops
// it, and the attached file then takes the main database's key.
std::expected<void, Error> attach(sqlite3* db, const std::filesystem::path& path,
                                  std::string_view schema, const std::optional<Key>& key);

// VACUUM INTO `path` with `key` for the copy (none: plain). Plain SQL VACUUM INTO gives the
// copy the main database's key. A plain copy of an encrypted database keeps the 80 reserved
// bytes per page: still an ordinary SQLite file.
std::expected<void, Error> vacuum_into(sqlite3* db, const std::filesystem::path& path,
                                       const std::optional<Key>& key);

}  // namespace mirevast::db::cipher
