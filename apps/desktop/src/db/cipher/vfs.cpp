/*
 * Registers a SQLite VFS that replaces only the opening of files and forwards every other call to
 * the default VFS found at registration. That base is kept in pAppData, where each forwarding
 * function fetches it. Registration runs once per process, and its result is kept for later
 * callers.
 */
#include "db/cipher/vfs.hpp"

#include <mutex>

#include "db/cipher/cipher_file.hpp"
#include "db/cipher/export.hpp"

namespace mirevast::db::cipher {
namespace {

// The base must also be passed as the first argument of each forwarded call, because its functions
// expect their own sqlite3_vfs and not this one.
sqlite3_vfs* underlying(sqlite3_vfs* vfs) {
  return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

int x_open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
  return open_cipher_file(underlying(vfs), name, file, flags, out_flags);
}

// Everything but xOpen is the underlying VFS's business.
int x_delete(sqlite3_vfs* vfs, const char* name, int sync_dir) {
  return underlying(vfs)->xDelete(underlying(vfs), name, sync_dir);
}
int x_access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return underlying(vfs)->xAccess(underlying(vfs), name, flags, out);
}
int x_full_pathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return underlying(vfs)->xFullPathname(underlying(vfs), name, size, out);
}
void* x_dl_open(sqlite3_vfs* vfs, const char* name) {
  return underlying(vfs)->xDlOpen(underlying(vfs), name);
}
void x_dl_error(sqlite3_vfs* vfs, int size, char* out) {
  underlying(vfs)->xDlError(underlying(vfs), size, out);
}
void (*x_dl_sym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  return underlying(vfs)->xDlSym(underlying(vfs), handle, symbol);
}
void x_dl_close(sqlite3_vfs* vfs, void* handle) {
  underlying(vfs)->xDlClose(underlying(vfs), handle);
}
int x_randomness(sqlite3_vfs* vfs, int size, char* out) {
  return underlying(vfs)->xRandomness(underlying(vfs), size, out);
}
int x_sleep(sqlite3_vfs* vfs, int microseconds) {
  return underlying(vfs)->xSleep(underlying(vfs), microseconds);
}
int x_current_time(sqlite3_vfs* vfs, double* out) {
  return underlying(vfs)->xCurrentTime(underlying(vfs), out);
}
int x_get_last_error(sqlite3_vfs* vfs, int size, char* out) {
  return underlying(vfs)->xGetLastError(underlying(vfs), size, out);
}
int x_current_time_int64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  return underlying(vfs)->xCurrentTimeInt64(underlying(vfs), out);
}

int register_once() {
  int rc = sqlite3_initialize();
  if (rc != SQLITE_OK)
    return rc;
  sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
  // Version 2 introduced xCurrentTimeInt64, which the table below forwards.
  if (!base || base->iVersion < 2)
    return SQLITE_ERROR;
  // SQLite keeps the pointer it is given, so the table must outlive every connection. SQLite
  // allocates szOsFile bytes per open file, hence a size computed from what the base needs. The
  // three trailing nulls are the system call hooks of version 3, which a version 2 table does not
  // offer.
  static sqlite3_vfs vfs = {
      2,
      cipher_file_size(base->szOsFile),
      base->mxPathname,
      nullptr,
      kVfsName,
      base,
      x_open,
      x_delete,
      x_access,
      x_full_pathname,
      x_dl_open,
      x_dl_error,
      x_dl_sym,
      x_dl_close,
      x_randomness,
      x_sleep,
      x_current_time,
      x_get_last_error,
      x_current_time_int64,
      nullptr,
      nullptr,
      nullptr,
  };
  // The 0 leaves the default VFS as it is.
  rc = sqlite3_vfs_register(&vfs, 0);
  if (rc != SQLITE_OK)
    return rc;
  return sqlite3_auto_extension(reinterpret_cast<void (*)()>(&install_export_function));
}

}  // namespace

std::expected<void, Error> register_vfs() {
  static std::once_flag once;
  static int rc = SQLITE_OK;
  // A failed first attempt is not repeated: every later call returns the same code.
  std::call_once(once, [] { rc = register_once(); });
  if (rc != SQLITE_OK)
    return std::unexpected(Error{rc, "could not register the cipher VFS"});
  return {};
}

}  // namespace mirevast::db::cipher
