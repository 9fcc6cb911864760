#pragma once
// Opening the one database: the key from the credential store, the pool of keyed connections,
// and the schema brought to the newest version (a missing file is made in one step). A file the
// stored key does not open is refused as it is: it is never built again under another key.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "db/encryption.hpp"
#include "db/pool.hpp"
#include "db/start_lock.hpp"
#include "db/upgrade_progress.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::db {

// A file beside the database that the engine would open with it and the start does not use as it
// lies: its rollback journal, or a write-ahead log.
struct BesideFile {
  enum class Role { journal, write_ahead_log };
  enum class Fault {
    in_the_way,  // something that is no plain file lies there: `found`
    unreadable,  // it cannot be read: `cause`
    stray,       // a write-ahead log, which an encrypted database never keeps
    damaged,     // the database's own journal, with a page damaged since it was written
    foreign,     // a journal that is not the database's: never played, set aside
  };
  // Of `foreign`: why it is not the database's.
  enum class Foreign { not_a_journal, other_page_size, not_ours };
  Role role = Role::journal;
  Fault fault = Fault::in_the_way;
  Foreign foreign = Foreign::not_ours;
  std::filesystem::path path{};
  std::filesystem::file_type found = std::filesystem::file_type::none;
  std::filesystem::path set_aside{};  // of `foreign`: where it lies now; empty where it stayed
  std::error_code cause{};            // of `unreadable`, and why a journal stayed
  std::uint32_t page_size = 0;        // of `other_page_size`
  bool shared_memory = false;         // of `stray`: the log's shared-memory file lies beside it
};

struct OpenError {
  enum class Kind {
    folder,      // the data folder cannot be made
    key,         // the key cannot be had
    unreadable,  // the stored key does not open the file, or the file is damaged
    empty,       // the file is there and holds nothing: the profile's data are gone
    foreign,     // a plain SQLite database without this program's record of migrations
    not_a_file,  // a folder or something else that is no file lies where the database belongs
    no_right,  // this user may not read and write the file (another's, read-only, a read-only disk)
    database,  // the engine or the migrations failed
    beside,    // a file beside the database stops its opening, or did not belong to it: `beside`
  };
  Kind kind;
  std::filesystem::path file;            // the database file; the data folder for `folder`
  std::string detail;                    // English: the engine's or the migrations' words
  std::error_code cause;                 // of `folder` and `no_right`
  std::optional<unsigned> owner;         // of `no_right`: the other user the file belongs to
  bool readable = false;                 // of `no_right`: it may be read, not written
  bool folder_there = false;             // of `not_a_file`: a folder, not some other thing
  std::optional<DbEncryptionError> key;  // of `key`
  std::optional<BesideFile> beside;      // of `beside`
};

// The German text the start-up shows; it names the file. Never with the key in it. A file that
// cannot be used as it is, and one whose key the keyring no longer holds, names the newest backup
// and how to begin afresh as well.
std::string describe(const OpenError& error);

// The same in English for the log.
std::string log_text(const OpenError& error);

// Refuses a database file that is there but empty, or a plain SQLite database of another
// program: opened, the one would become a new profile's database over the lost data, the other
// would be encrypted and built on as an older database of this program. Refuses as well what
// the engine would tell only in its own words, or open read-only and fail at the first write:
// a folder in the file's place, a file this user may not read and write, and a journal or a
// write-ahead log beside it that no opening could use (beside_database.hpp). Run before the
// encryption and the opening; the file is left as it is. A missing file, and one that is not
// plain SQLite (the opening decides about it), pass.
std::expected<void, OpenError> refuse_unusable_file(const std::filesystem::path& data_dir);

// `held`: the start's lock, so that two starts at once make one key and one database. A hot
// journal beside an encrypted file is played only when it is the file's own (beside_database.hpp).
// The observer hears how far the migrations are.
std::expected<std::shared_ptr<Pool>, OpenError> open_database(platform::SecretStore& store,
                                                              const std::filesystem::path& data_dir,
                                                              const StartLock& held,
                                                              PoolSettings settings = {},
                                                              const UpgradeObserver& observer = {});

}  // namespace mirevast::db
