#include "db/cipher/connection.hpp"

#include "db/cipher/format.hpp"
#include "db/cipher/key_handoff.hpp"
#include "db/cipher/redact.hpp"
#include "db/cipher/reserve.hpp"
#include "db/cipher/sql_text.hpp"
#include "db/cipher/vfs.hpp"

namespace mirevast::db::cipher {
namespace {

Error open_error(sqlite3* db, int rc) {
  return Error{rc, redact_key_text(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
}

// SQLite reads nothing before the first statement; this one proves the key.
std::expected<void, Error> check_readable(sqlite3* db) {
  if (auto done = execute(db, "PRAGMA temp_store = MEMORY"); !done)
    return done;
  return execute(db, "SELECT count(*) FROM main.sqlite_schema");
}

constexpr const char* kWalModeText =
    "the encrypted database was left in WAL journal mode, which the program cannot open: switch "
    "it back with PRAGMA journal_mode = DELETE in the SQLCipher client that set it";

// Byte 19 of the database header, the read version, is 2 in WAL mode. SQLite then opens the WAL,
// which the VFS refuses for an encrypted file; page 1 still reads through the codec.
bool header_says_wal(sqlite3* db) {
  sqlite3_file* file = nullptr;
  std::uint8_t header[20];
  return sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
         file->pMethods && file->pMethods->xRead(file, header, sizeof header, 0) == SQLITE_OK &&
         header[19] == 2;
}

// VACUUM INTO gives the copy the reserve the main database asks for: raised for the time of
// an encrypted copy of a plain database, then put back.
class RequestedReserve {
 public:
  RequestedReserve(sqlite3* db, int reserve) : db_(db), previous_(reserve) {
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_RESERVE_BYTES, &previous_);
  }
  ~RequestedReserve() { sqlite3_file_control(db_, "main", SQLITE_FCNTL_RESERVE_BYTES, &previous_); }
  RequestedReserve(const RequestedReserve&) = delete;
  RequestedReserve& operator=(const RequestedReserve&) = delete;

 private:
  sqlite3* db_;
  int previous_;
};

}  // namespace

std::expected<Connection, Error> open(const std::filesystem::path& path,
                                      const std::optional<Key>& key, int flags,
                                      std::chrono::milliseconds busy_timeout) {
  if (auto registered = register_vfs(); !registered)
    return std::unexpected(registered.error());
  sqlite3* raw = nullptr;
  int rc = SQLITE_OK;
  {
    KeyHandoff handoff(key);
    rc = sqlite3_open_v2(path.c_str(), &raw, flags, kVfsName);
  }
  Connection db(raw);
  if (rc != SQLITE_OK)
    return std::unexpected(open_error(raw, rc));
  sqlite3_busy_timeout(db.get(), static_cast<int>(busy_timeout.count()));
  if (key)
    request_cipher_reserve(db.get(), "main");
  if (auto readable = check_readable(db.get()); !readable) {
    if (key && readable.error().code == SQLITE_CANTOPEN && header_says_wal(db.get()))
      return std::unexpected(Error{SQLITE_CANTOPEN, kWalModeText});
    return std::unexpected(readable.error());
  }
  return db;
}

std::expected<void, Error> attach(sqlite3* db, const std::filesystem::path& path,
                                  std::string_view schema, const std::optional<Key>& key) {
  const std::string name = quote_identifier(schema);
  {
    KeyHandoff handoff(key);
    if (auto done = execute_with_text(db, "ATTACH DATABASE ?1 AS " + name, path.string()); !done) {
      return done;
    }
  }
  if (key)
    request_cipher_reserve(db, std::string(schema).c_str());
  return {};
}

std::expected<void, Error> vacuum_into(sqlite3* db, const std::filesystem::path& path,
                                       const std::optional<Key>& key) {
  std::optional<RequestedReserve> reserve;
  if (key)
    reserve.emplace(db, static_cast<int>(kReserveSize));
  KeyHandoff handoff(key);
  return execute_with_text(db, "VACUUM INTO ?1", path.string());
}

}  // namespace mirevast::db::cipher
