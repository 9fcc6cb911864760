#include "db/cipher/cipher_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "db/cipher/database_io.hpp"
#include "db/cipher/journal_cipher.hpp"
#include "db/cipher/key_handoff.hpp"
#include "db/cipher/open_files.hpp"
#include "db/cipher/reserve.hpp"
#include "db/cipher/temp_file_cipher.hpp"
#include "db/cipher/vfs.hpp"
#include "logging/logging.hpp"

namespace mirevast::db::cipher {
namespace {

constexpr std::string_view kLogTarget = "mirevast::db::cipher";
constexpr const char* kWalRefused = "WAL journal mode is not supported for encrypted databases";

enum class Role { database, journal, temporary, other };

struct FileState {
  Role role = Role::other;
  std::shared_ptr<DatabaseCodec> codec;  // database only
  std::unique_ptr<JournalCipher> journal;
  std::unique_ptr<TempFileCipher> temp;
  // database only: the name as SQLite passed it, and the connection once known.
  const char* name = nullptr;
  sqlite3* connection = nullptr;
  bool explicit_key = false;
};

// SQLite allocates this followed by the underlying file.
struct CipherFile {
  sqlite3_file base;
  FileState* state;
  sqlite3_file* real;
};

constexpr int kRealOffset = (sizeof(CipherFile) + 7) & ~7;

FileState& state_of(sqlite3_file* file) {
  return *reinterpret_cast<CipherFile*>(file)->state;
}
sqlite3_file* real_of(sqlite3_file* file) {
  return reinterpret_cast<CipherFile*>(file)->real;
}

bool is_keyed_database(const FileState& state) {
  return state.role == Role::database && state.codec->keyed();
}

int x_close(sqlite3_file* file) {
  FileState* state = &state_of(file);
  if (state->role == Role::database) {
    remove_open_database(state->name);
    unbind_from_connection(state->connection, state);
  }
  sqlite3_file* real = real_of(file);
  const int rc = real->pMethods->xClose(real);
  delete state;
  return rc;
}

int x_read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  FileState& state = state_of(file);
  sqlite3_file* real = real_of(file);
  switch (state.role) {
    case Role::database:
      return read_database(*state.codec, real, buffer, amount, offset);
    case Role::journal:
      return state.journal->read(real, buffer, amount, offset);
    case Role::temporary:
      return state.temp->read(real, buffer, amount, offset);
    case Role::other:
      break;
  }
  return real->pMethods->xRead(real, buffer, amount, offset);
}

int x_write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  FileState& state = state_of(file);
  sqlite3_file* real = real_of(file);
  switch (state.role) {
    case Role::database:
      return write_database(*state.codec, real, buffer, amount, offset);
    case Role::journal:
      return state.journal->write(real, buffer, amount, offset);
    case Role::temporary:
      return state.temp->write(real, buffer, amount, offset);
    case Role::other:
      break;
  }
  return real->pMethods->xWrite(real, buffer, amount, offset);
}

int x_truncate(sqlite3_file* file, sqlite3_int64 size) {
  return real_of(file)->pMethods->xTruncate(real_of(file), size);
}
int x_sync(sqlite3_file* file, int flags) {
  return real_of(file)->pMethods->xSync(real_of(file), flags);
}
int x_file_size(sqlite3_file* file, sqlite3_int64* size) {
  return real_of(file)->pMethods->xFileSize(real_of(file), size);
}
int x_lock(sqlite3_file* file, int level) {
  return real_of(file)->pMethods->xLock(real_of(file), level);
}
int x_unlock(sqlite3_file* file, int level) {
  return real_of(file)->pMethods->xUnlock(real_of(file), level);
}
int x_check_reserved_lock(sqlite3_file* file, int* out) {
  return real_of(file)->pMethods->xCheckReservedLock(real_of(file), out);
}
int x_sector_size(sqlite3_file* file) {
  return real_of(file)->pMethods->xSectorSize(real_of(file));
}
int x_device_characteristics(sqlite3_file* file) {
  return real_of(file)->pMethods->xDeviceCharacteristics(real_of(file));
}

// A file that learns its connection: the main database registers, an attached one without a
// key of its own takes the main database's.
void adopt_connection(FileState& state, sqlite3* db) {
  state.connection = db;
  const auto main = bind_to_connection(db, &state, state.codec);
  if (main && !state.explicit_key && main->keyed())
    state.codec->set_key(main->key());
}

// "PRAGMA key" and the refusal of WAL; every other pragma is SQLite's.
int answer_pragma(FileState& state, char** args) {
  const char* name = args[1];
  const char* value = args[2];
  if (sqlite3_stricmp(name, "key") == 0) {
    if (!value) {
      args[0] = sqlite3_mprintf("%s", "the key pragma needs a value");
      return SQLITE_ERROR;
    }
    state.codec->set_key(Key::parse(value));
    state.explicit_key = true;
    if (state.connection && state.codec->keyed()) {
      request_cipher_reserve(state.connection, schema_of_file(state.connection, state.name));
    }
    args[0] = sqlite3_mprintf("%s", "ok");
    return SQLITE_OK;
  }
  if (sqlite3_stricmp(name, "journal_mode") == 0 && value && sqlite3_stricmp(value, "wal") == 0 &&
      state.codec->keyed()) {
    args[0] = sqlite3_mprintf("%s", kWalRefused);
    return SQLITE_ERROR;
  }
  return SQLITE_NOTFOUND;
}

int x_file_control(sqlite3_file* file, int op, void* arg) {
  FileState& state = state_of(file);
  if (state.role == Role::database) {
    if (op == SQLITE_FCNTL_PDB)
      adopt_connection(state, *static_cast<sqlite3**>(arg));
    if (op == SQLITE_FCNTL_PRAGMA) {
      const int rc = answer_pragma(state, static_cast<char**>(arg));
      if (rc != SQLITE_NOTFOUND)
        return rc;
    }
    if (op == kFcntlWantedReserve) {
      *static_cast<int*>(arg) = state.codec->keyed() ? static_cast<int>(kReserveSize) : 0;
      return SQLITE_OK;
    }
  }
  return real_of(file)->pMethods->xFileControl(real_of(file), op, arg);
}

// Shared memory serves only WAL, which encrypted databases do not use.
int x_shm_map(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
  if (is_keyed_database(state_of(file)))
    return SQLITE_IOERR_SHMMAP;
  return real_of(file)->pMethods->xShmMap(real_of(file), region, size, extend, out);
}
int x_shm_lock(sqlite3_file* file, int offset, int n, int flags) {
  return real_of(file)->pMethods->xShmLock(real_of(file), offset, n, flags);
}
void x_shm_barrier(sqlite3_file* file) {
  real_of(file)->pMethods->xShmBarrier(real_of(file));
}
int x_shm_unmap(sqlite3_file* file, int delete_flag) {
  return real_of(file)->pMethods->xShmUnmap(real_of(file), delete_flag);
}

// Memory-mapped pages would bypass the codec: only plain files may map.
bool may_map(const FileState& state) {
  return state.role == Role::other || (state.role == Role::database && !state.codec->keyed());
}
int x_fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  if (!may_map(state_of(file))) {
    *out = nullptr;
    return SQLITE_OK;
  }
  return real_of(file)->pMethods->xFetch(real_of(file), offset, amount, out);
}
int x_unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
  if (!may_map(state_of(file)))
    return SQLITE_OK;
  return real_of(file)->pMethods->xUnfetch(real_of(file), offset, page);
}

constexpr sqlite3_io_methods kIoMethods = {
    3,
    x_close,
    x_read,
    x_write,
    x_truncate,
    x_sync,
    x_file_size,
    x_lock,
    x_unlock,
    x_check_reserved_lock,
    x_file_control,
    x_sector_size,
    x_device_characteristics,
    x_shm_map,
    x_shm_lock,
    x_shm_barrier,
    x_shm_unmap,
    x_fetch,
    x_unfetch,
};

Role role_of(int flags) {
  if (flags & SQLITE_OPEN_MAIN_DB)
    return Role::database;
  if (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL))
    return Role::journal;
  if (flags & (SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_SUBJOURNAL |
               SQLITE_OPEN_TRANSIENT_DB)) {
    return Role::temporary;
  }
  return Role::other;
}

// Decides how the file will be treated, before the underlying file is opened.
int prepare_state(FileState& state, sqlite3_filename name, int flags) {
  state.role = role_of(flags);
  if (state.role == Role::journal) {
    auto database = find_open_database(sqlite3_filename_database(name));
    if (database && database->keyed() && (flags & SQLITE_OPEN_WAL)) {
      logging::warn(kLogTarget, kWalRefused);
      return SQLITE_CANTOPEN;
    }
    if (!database || (flags & SQLITE_OPEN_WAL))
      state.role = Role::other;
    else
      state.journal = std::make_unique<JournalCipher>(std::move(database));
  }
  if (state.role == Role::temporary) {
    state.temp = TempFileCipher::create();
    if (!state.temp)
      return SQLITE_CANTOPEN;
  }
  return SQLITE_OK;
}

// A database the engine is about to create is made first, empty and for its owner alone: the
// engine would make it readable for everyone the umask lets, and its journals take the mode of
// the database. An existing file keeps its mode.
void create_private(sqlite3_filename name, int flags) {
  if (name == nullptr || (flags & SQLITE_OPEN_MAIN_DB) == 0 || (flags & SQLITE_OPEN_CREATE) == 0) {
    return;
  }
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
  }
}

// A rollback journal that is kept between transactions is opened as the file it is: asked to
// create it, the underlying VFS syncs the folder after the journal's first sync, which only a
// journal that is new needs (its name must survive a power loss before the database changes).
int journal_open_flags(sqlite3_filename name, int flags) {
  if ((flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_CREATE) && name &&
      ::access(name, F_OK) == 0) {
    return flags & ~SQLITE_OPEN_CREATE;
  }
  return flags;
}

}  // namespace

int cipher_file_size(int underlying_size) {
  return kRealOffset + underlying_size;
}

int open_cipher_file(sqlite3_vfs* underlying, sqlite3_filename name, sqlite3_file* file, int flags,
                     int* out_flags) {
  auto* cipher_file = reinterpret_cast<CipherFile*>(file);
  cipher_file->base.pMethods = nullptr;
  cipher_file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
  auto state = std::make_unique<FileState>();
  int rc = prepare_state(*state, name, flags);
  if (rc != SQLITE_OK)
    return rc;
  create_private(name, flags);
  const int open_flags = journal_open_flags(name, flags);
  rc = underlying->xOpen(underlying, name, cipher_file->real, open_flags, out_flags);
  if (rc != SQLITE_OK && open_flags != flags) {
    // Deleted since it was seen (by a connection that deletes its journals): a new one.
    rc = underlying->xOpen(underlying, name, cipher_file->real, flags, out_flags);
  }
  if (rc != SQLITE_OK)
    return rc;
  if (state->role == Role::database) {
    state->name = name;
    state->codec = std::make_shared<DatabaseCodec>(cipher_file->real);
    if (auto handed = claim_handed_key()) {
      state->codec->set_key(std::move(handed->key));
      state->explicit_key = true;
    }
    add_open_database(name, state->codec);
  }
  cipher_file->state = state.release();
  cipher_file->base.pMethods = &kIoMethods;
  return SQLITE_OK;
}

}  // namespace mirevast::db::cipher
