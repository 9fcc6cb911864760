#pragma once
// The database key and the one-time move of an older plaintext database into the encrypted
// form. The live file is never written: a snapshot is exported into an encrypted copy, the copy
// is verified against the snapshot, and only then do renames put it in place.

#include <expected>
#include <filesystem>
#include <functional>
#include <string>

#include "db/start_lock.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::db {

inline constexpr std::string_view kDatabaseFileName = "kelmaro.db";
inline constexpr std::string_view kDatabaseKeyEntry = "db_encryption_key";

struct DbEncryptionError {
  enum class Kind { key_store, key_generation, database, file, verification };
  // Why the key store failed, for the reader; the store's own words stay in `detail`.
  enum class KeyStoreReason {
    unavailable,  // no store to talk to
    no_access,    // locked or refused
    refused,      // the entry or its secret was not accepted
    failure,      // anything else the store reports
    key_missing,  // the entry is gone while an encrypted database needs it
    key_damaged,  // the stored key is not a key
  };
  Kind kind;
  std::string detail;  // of a key store failure: English, names no secret
  KeyStoreReason reason = KeyStoreReason::failure;
};

// The German text shown: "Schlüsselspeicher-Fehler: " with a German reason, "Datenbankfehler: …", …
std::string describe(const DbEncryptionError& error);

// The same for the log, with the key store's English detail in place of the reason.
std::string log_text(const DbEncryptionError& error);

enum class DatabaseFileState { missing, plaintext, encrypted };

// Looks only at the first 16 bytes: a plain SQLite file begins with "SQLite format 3\0".
// An empty or shorter file counts as encrypted-or-unknown, which is never migrated.
DatabaseFileState database_file_state(const std::filesystem::path& file);

// The key stored under "db_encryption_key", made (32 random bytes as 64 lowercase hexadecimal
// digits) when the entry does not exist. A new key is never made while a non-empty file that is
// not a plain SQLite database lies at `database_file`: it could never be opened again.
// Looking and storing are not one step: a start calls it under the start's lock.
std::expected<std::string, DbEncryptionError> load_or_create_database_key(
    platform::SecretStore& store, const std::filesystem::path& database_file);

// The same in two steps, for a start that builds the database while the store writes a new
// key: the key found, or one made and not yet stored (`made`), which the caller stores with
// `store_database_key` before anything it encrypted with the key is put in place.
struct FoundDatabaseKey {
  platform::SecretText key;
  bool made = false;
};
std::expected<FoundDatabaseKey, DbEncryptionError> find_or_make_database_key(
    platform::SecretStore& store, const std::filesystem::path& database_file);
std::expected<void, DbEncryptionError> store_database_key(platform::SecretStore& store,
                                                          const platform::SecretText& key);

// "x'<64 hex>'" of a stored key, checked to be 64 lowercase hexadecimal digits.
std::expected<std::string, DbEncryptionError> database_key_literal(std::string_view key);

// The steps of the swap, for tests that make one of them fail.
enum class SwapStep { move_live_aside, move_copy_in, delete_moved_aside };
using SwapFault = std::function<bool(SwapStep)>;

// Encrypts "kelmaro.db" in data_dir when it is still a plain SQLite file; success when there is
// nothing to do. Also sweeps what an interrupted earlier attempt left behind. `held`: the
// start's lock, so that no start beside it makes another key or swaps the file.
std::expected<void, DbEncryptionError> migrate_to_encrypted_database(
    platform::SecretStore& store, const std::filesystem::path& data_dir, const StartLock& held,
    const SwapFault& fault = nullptr);

}  // namespace mirevast::db
