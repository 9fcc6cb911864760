/*
 * Finds, makes and checks the database key, and turns a plaintext database into an encrypted one.
 * A migration sweeps old leftovers, snapshots the live file, obtains the key, exports the snapshot
 * into an encrypted copy, compares the two and then swaps the copy in by renames. The role of each
 * working file is part of its name, which is how a later start recognises what an interrupted one
 * left. Failures travel back as DbEncryptionError, which is turned into one text for the user and
 * another for the log.
 */
#include "db/encryption.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <array>
#include <chrono>
#include <fstream>
#include <map>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "base/file_stamp.hpp"
#include "base/try.hpp"
#include "db/cipher/connection.hpp"
#include "db/cipher/export.hpp"
#include "db/db_error.hpp"
#include "db/statement.hpp"
#include "logging/logging.hpp"
#include "platform/credential_error_text.hpp"
#include "platform/file_error_text.hpp"

namespace mirevast::db {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTarget = "mirevast::db::encryption";
// The length is given because the header's 16th byte is a NUL, at which a conversion from a plain
// literal would stop.
constexpr std::string_view kPlainHeader{"SQLite format 3\0", 16};
// Working files are named database name, infix, time stamp. The sweep finds them by these infixes,
// so changing one would leave files of earlier attempts unrecognised.
constexpr std::string_view kSnapshotInfix = ".migration-snapshot-";
constexpr std::string_view kCopyInfix = ".migration-encrypted-";
constexpr std::string_view kMovedAsideInfix = ".pre-encryption-";
constexpr int kMigrationBusyMs = 5000;

using RowCounts = std::map<std::string, std::int64_t>;

DbEncryptionError database_error(std::string detail) {
  return {DbEncryptionError::Kind::database, std::move(detail)};
}
DbEncryptionError verification_error(std::string detail) {
  return {DbEncryptionError::Kind::verification, std::move(detail)};
}
// The user reads this detail after "Dateifehler: ".
DbEncryptionError file_error(const std::error_code& ec) {
  return {DbEncryptionError::Kind::file, platform::file_error_text(ec)};
}

// Uppercase digits are refused too, which matches what new_key_text() writes.
bool is_key_text(std::string_view key) {
  return key.size() == 64 && key.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// An empty result means that the random source failed. Each byte gives two digits, zero-padded (10
// becomes "0a"), so 32 bytes give the 64 that is_key_text() demands.
std::string new_key_text() {
  std::array<unsigned char, 32> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    return {};
  }
  std::string hex;
  hex.reserve(64);
  for (unsigned char b : bytes) {
    hex += fmt::format("{:02x}", b);
  }
  OPENSSL_cleanse(bytes.data(), bytes.size());
  return hex;
}

// A connection for one step of the migration: foreign keys on, a short busy time-out.
std::expected<db::cipher::Connection, DbEncryptionError> open_step(
    const fs::path& file, const std::optional<db::cipher::Key>& key, bool create) {
  // Without the create flag a missing file is an error instead of a new, empty database.
  int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  auto db = db::cipher::open(file, key, flags);
  if (!db) {
    return std::unexpected(database_error(db.error().message));
  }
  sqlite3_busy_timeout(db->get(), kMigrationBusyMs);
  if (sqlite3_exec(db->get(), "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return std::unexpected(database_error(db::engine_error(db->get()).message));
  }
  return std::move(*db);
}

// Table names cannot be bound as parameters, so they are quoted into the SQL; a quote inside is
// doubled, and a"b becomes "a""b".
std::string quote_identifier(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    out += c;
    if (c == '"') {
      out += '"';
    }
  }
  return out + "\"";
}

// Counts the rows of each table outside SQLite's own sqlite_ names. The map is ordered by name, so
// two databases compare equal whatever order their schemas list the tables in.
std::expected<RowCounts, DbEncryptionError> row_counts(sqlite3* db) {
  auto tables = db::Statement::prepare(
      db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'");
  if (!tables) {
    return std::unexpected(database_error(tables.error().message));
  }
  RowCounts counts;
  while (true) {
    auto row = tables->step();
    if (!row) {
      return std::unexpected(database_error(row.error().message));
    }
    if (!*row) {
      break;
    }
    std::string name = tables->column_text(0);
    auto count = db::Statement::prepare(db, "SELECT COUNT(*) FROM " + quote_identifier(name));
    if (!count) {
      return std::unexpected(database_error(count.error().message));
    }
    auto counted = count->step();
    // COUNT(*) answers exactly one row, so a missing row is treated as a failure like an engine
    // error.
    if (!counted || !*counted) {
      return std::unexpected(database_error(db::engine_error(db).message));
    }
    counts[name] = count->column_int64(0);
  }
  return counts;
}

std::string describe_counts(const RowCounts& counts) {
  std::string out = "{";
  for (const auto& [name, count] : counts) {
    // Longer than the opening brace means an entry is already there and a comma is due.
    if (out.size() > 1) {
      out += ", ";
    }
    out += fmt::format("\"{}\": {}", name, count);
  }
  return out + "}";
}

std::expected<std::string, DbEncryptionError> first_row_text(sqlite3* db, std::string_view sql) {
  auto statement = db::Statement::prepare(db, sql);
  if (!statement) {
    return std::unexpected(database_error(statement.error().message));
  }
  auto row = statement->step();
  // No row is a failure as well: callers ask only for statements that answer at least one.
  if (!row || !*row) {
    return std::unexpected(database_error(db::engine_error(db).message));
  }
  return statement->column_text(0);
}

std::string utc_stamp(bool with_micros) {
  auto now = std::chrono::system_clock::now();
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch());
  std::string stamp = base::utc_file_stamp(now);
  if (with_micros) {
    // Pads the part below one second to six digits: 42 microseconds past the second append
    // ".000042".
    stamp += fmt::format(".{:06}", micros.count() % 1000000);
  }
  return stamp;
}

void remove_quietly(const fs::path& file) {
  std::error_code ignored;
  // The error_code overload keeps a failed deletion from throwing; a file that does not exist is
  // no error either.
  fs::remove(file, ignored);
}

// Files of the database's own family whose name continues with the infix.
std::vector<fs::path> leftovers(const fs::path& dir, std::string_view infix) {
  std::vector<fs::path> out;
  std::error_code ec;
  std::string prefix = std::string(kDatabaseFileName) + std::string(infix);
  // Paths are collected first, so callers delete and rename only after the directory walk has
  // ended. A directory that cannot be opened yields an empty list.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.path().filename().string().starts_with(prefix)) {
      out.push_back(entry.path());
    }
  }
  return out;
}

// What an interrupted attempt left: snapshots and unfinished copies go; a plaintext file moved
// aside goes back when the live name is empty (the swap stopped half-way), and is deleted once
// an encrypted database is in place.
void sweep_interrupted_attempts(const fs::path& dir, const fs::path& live) {
  for (const auto& file : leftovers(dir, kSnapshotInfix)) {
    remove_quietly(file);
  }
  for (const auto& file : leftovers(dir, kCopyInfix)) {
    remove_quietly(file);
  }
  for (const auto& file : leftovers(dir, kMovedAsideInfix)) {
    std::error_code ec;
    // Checked anew for each file: once one has been restored, the live name is taken and further
    // ones stay where they are. They are deleted only beside an encrypted live file, so while the
    // live file is plaintext nothing moved aside is lost.
    if (!fs::exists(live, ec)) {
      fs::rename(file, live, ec);
      logging::warn(kTarget,
                    "restored the plaintext database an interrupted migration moved aside");
    } else if (database_file_state(live) == DatabaseFileState::encrypted) {
      remove_quietly(file);
    }
  }
}

struct AttemptFiles {
  fs::path snapshot;
  fs::path copy;
};

// Snapshot, key, export; answers the key the copy is encrypted under.
std::expected<db::cipher::Key, DbEncryptionError> export_encrypted_copy(
    platform::SecretStore& store, const fs::path& live, const AttemptFiles& files) {
  {
    // This scope closes the live database before the export starts. VACUUM INTO reads through
    // SQLite, so committed changes still in a write-ahead log reach the snapshot, which a plain
    // file copy would miss. Without a key the snapshot stays plaintext.
    MIREVAST_TRY(auto db, open_step(live, std::nullopt, false));
    if (auto done = db::cipher::vacuum_into(db.get(), files.snapshot, std::nullopt); !done) {
      return std::unexpected(database_error(done.error().message));
    }
  }
  // The live file is plaintext here, so a missing entry leads to a new key. It is stored before
  // anything is encrypted with it; if the attempt stops later, the next one finds the same key.
  MIREVAST_TRY(auto key_text, load_or_create_database_key(store, live));
  auto literal = database_key_literal(key_text);
  // Wiped before the result is checked, so the error path does not keep the text either.
  platform::wipe_string(key_text);
  if (!literal) {
    return std::unexpected(literal.error());
  }
  // The dereference relies on database_key_literal() having accepted the key's form.
  db::cipher::Key key = *db::cipher::Key::parse(*literal);
  platform::wipe_string(*literal);

  // The snapshot already exists; the create flag is for the copy, because SQLite opens attached
  // files with the flags of the main connection.
  MIREVAST_TRY(auto db, open_step(files.snapshot, std::nullopt, true));
  if (auto attached = db::cipher::attach(db.get(), files.copy, "migration_target", key);
      !attached) {
    return std::unexpected(database_error(attached.error().message));
  }
  if (auto exported = db::cipher::export_database(db.get(), "migration_target"); !exported) {
    return std::unexpected(database_error(exported.error().message));
  }
  // Closes the copy, so that verify_copy() opens it from disk afresh.
  if (sqlite3_exec(db.get(), "DETACH DATABASE migration_target", nullptr, nullptr, nullptr) !=
      SQLITE_OK) {
    return std::unexpected(database_error(db::engine_error(db.get()).message));
  }
  return key;
}

std::expected<void, DbEncryptionError> verify_copy(const AttemptFiles& files,
                                                   const db::cipher::Key& key) {
  RowCounts before;
  {
    // The snapshot is the yardstick, not the live file, because the export read the snapshot.
    MIREVAST_TRY(auto db, open_step(files.snapshot, std::nullopt, false));
    MIREVAST_TRY(auto counts, row_counts(db.get()));
    before = std::move(counts);
  }
  {
    MIREVAST_TRY(auto db, open_step(files.copy, key, false));
    MIREVAST_TRY(auto after, row_counts(db.get()));
    if (after != before) {
      return std::unexpected(verification_error(
          fmt::format("row counts differ after migration (before: {}, after: {})",
                      describe_counts(before), describe_counts(after))));
    }
    // A sound database answers the single row "ok"; otherwise the first row holds the first
    // problem and goes into the error.
    MIREVAST_TRY(auto integrity, first_row_text(db.get(), "PRAGMA integrity_check"));
    if (integrity != "ok") {
      return std::unexpected(verification_error("PRAGMA integrity_check reported: " + integrity));
    }
  }
  // A fresh connection keyed like the pool's must read the copy.
  MIREVAST_TRY(auto probe, open_step(files.copy, key, false));
  // Opening alone does not read the file; querying the schema makes SQLite decrypt and parse the
  // first page, which fails under a wrong key.
  MIREVAST_TRY(first_row_text(probe.get(), "SELECT COUNT(*) FROM sqlite_master"));
  return {};
}

// An empty function, the default outside tests, means no fault.
bool injected(const SwapFault& fault, SwapStep step) {
  return fault && fault(step);
}

std::expected<void, DbEncryptionError> swap_in(const fs::path& live, const fs::path& copy,
                                               const SwapFault& fault) {
  fs::path dir = live.parent_path();
  // Stays in the live file's directory, so both moves are plain renames within one file system and
  // the sweep can find the file.
  fs::path moved_aside =
      dir / (std::string(kDatabaseFileName) + std::string(kMovedAsideInfix) + utc_stamp(false));
  std::error_code ec;
  // An injected fault takes the place of the rename, so the files stay as a real failure would
  // leave them.
  if (injected(fault, SwapStep::move_live_aside)) {
    ec = std::make_error_code(std::errc::device_or_resource_busy);
  } else {
    fs::rename(live, moved_aside, ec);
  }
  if (ec) {
    return std::unexpected(file_error(ec));
  }
  if (injected(fault, SwapStep::move_copy_in)) {
    ec = std::make_error_code(std::errc::device_or_resource_busy);
  } else {
    // Between the two renames the live name is empty. A stop here is what
    // sweep_interrupted_attempts() repairs by moving the plaintext file back.
    fs::rename(copy, live, ec);
  }
  if (ec) {
    // Put the plaintext database back rather than leave the live name empty.
    std::error_code back;
    fs::rename(moved_aside, live, back);
    return std::unexpected(file_error(ec));
  }
  // These side files belong to the plaintext database, but SQLite would match them to the new file
  // by name. They go only after both renames, since a plaintext database put back after a failure
  // may still need them.
  remove_quietly(dir / (std::string(kDatabaseFileName) + "-wal"));
  remove_quietly(dir / (std::string(kDatabaseFileName) + "-shm"));
  remove_quietly(dir / (std::string(kDatabaseFileName) + "-journal"));
  if (!injected(fault, SwapStep::delete_moved_aside)) {
    remove_quietly(moved_aside);
  }
  // A plaintext copy that could not be deleted is swept at the next start.
  return {};
}

std::string_view key_store_reason_text(DbEncryptionError::KeyStoreReason reason) {
  using Reason = DbEncryptionError::KeyStoreReason;
  switch (reason) {
    case Reason::unavailable:
      return platform::kCredentialUnreachableText;
    case Reason::no_access:
      return platform::kCredentialLockedText;
    case Reason::refused:
      return "Der Schlüsselspeicher hat den Eintrag nicht angenommen.";
    case Reason::key_missing:
      return "Der Schlüssel der Datenbank fehlt auf diesem Gerät. Ohne ihn lässt sich die "
             "verschlüsselte Datenbank nicht öffnen; ein neuer Schlüssel wurde nicht erzeugt.";
    case Reason::key_damaged:
      return "Der gespeicherte Schlüssel der Datenbank ist beschädigt.";
    case Reason::failure:
      break;
  }
  return "Der Schlüsselspeicher meldet einen Fehler.";
}

// A failure of the store itself, its reason from the store's kind.
DbEncryptionError store_failure(const platform::CredentialStoreError& error) {
  using StoreKind = platform::CredentialStoreError::Kind;
  using Reason = DbEncryptionError::KeyStoreReason;
  // The store's kinds are folded into fewer reasons: an entry too long or invalid counts as
  // refused, and one that is not valid text counts as a damaged key. The store's own description
  // goes into the detail.
  Reason reason = Reason::failure;
  switch (error.kind) {
    case StoreKind::unavailable:
      reason = Reason::unavailable;
      break;
    case StoreKind::no_access:
      reason = Reason::no_access;
      break;
    case StoreKind::too_long:
    case StoreKind::invalid:
      reason = Reason::refused;
      break;
    case StoreKind::not_valid_text:
      reason = Reason::key_damaged;
      break;
    case StoreKind::platform_failure:
      break;
  }
  return {DbEncryptionError::Kind::key_store, platform::describe(error), reason};
}

}  // namespace

// For a key store failure the user sees only the German reason; its English detail is left to
// log_text(). Database, file and verification errors append their detail to the prefix.
std::string describe(const DbEncryptionError& error) {
  using Kind = DbEncryptionError::Kind;
  const std::string& detail = error.detail;
  switch (error.kind) {
    case Kind::key_store:
      return "Schlüsselspeicher-Fehler: " + std::string(key_store_reason_text(error.reason));
    case Kind::key_generation:
      return "Konnte keinen sicheren Schlüssel erzeugen";
    case Kind::database:
      return "Datenbankfehler: " + detail;
    case Kind::file:
      return "Dateifehler: " + detail;
    case Kind::verification:
      return "Verifizierung der Verschlüsselungs-Migration fehlgeschlagen: " + detail;
  }
  return detail;
}

std::string log_text(const DbEncryptionError& error) {
  if (error.kind == DbEncryptionError::Kind::key_store) {
    return "key store: " + error.detail;
  }
  // Other kinds are logged with the same German text the user sees.
  return describe(error);
}

DatabaseFileState database_file_state(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::error_code ec;
    // A file that exists but cannot be opened counts as encrypted, so it is never migrated.
    return fs::exists(file, ec) ? DatabaseFileState::encrypted : DatabaseFileState::missing;
  }
  std::array<char, 16> head{};
  in.read(head.data(), head.size());
  // The count matters because the buffer starts zeroed: a 15-byte file holding just "SQLite format
  // 3" would otherwise match the header, its last byte supplied by the buffer.
  if (in.gcount() == 16 && std::string_view(head.data(), head.size()) == kPlainHeader) {
    return DatabaseFileState::plaintext;
  }
  return DatabaseFileState::encrypted;
}

// Asks the store first; a key found there is returned as it is, and its form is checked later by
// database_key_literal(). Only a missing entry, not a failing store, can lead to a new key.
std::expected<FoundDatabaseKey, DbEncryptionError> find_or_make_database_key(
    platform::SecretStore& store, const fs::path& database_file) {
  auto stored = store.get(kDatabaseKeyEntry);
  if (!stored) {
    return std::unexpected(store_failure(stored.error()));
  }
  if (*stored) {
    return FoundDatabaseKey{std::move(**stored), false};
  }
  std::error_code ec;
  // An empty file is also reported as encrypted, but holds nothing a new key would make
  // unreadable, so the size decides.
  bool has_encrypted_file = database_file_state(database_file) == DatabaseFileState::encrypted &&
                            fs::file_size(database_file, ec) > 0 && !ec;
  if (has_encrypted_file) {
    return std::unexpected(DbEncryptionError{
        DbEncryptionError::Kind::key_store,
        "the key entry is missing although an encrypted database exists; no new key is made",
        DbEncryptionError::KeyStoreReason::key_missing});
  }
  std::string key = new_key_text();
  if (key.empty()) {
    return std::unexpected(DbEncryptionError{DbEncryptionError::Kind::key_generation, {}});
  }
  return FoundDatabaseKey{platform::SecretText::take(key), true};
}

std::expected<void, DbEncryptionError> store_database_key(platform::SecretStore& store,
                                                          const platform::SecretText& key) {
  if (auto saved = store.set(kDatabaseKeyEntry, key); !saved) {
    return std::unexpected(store_failure(saved.error()));
  }
  return {};
}

std::expected<std::string, DbEncryptionError> load_or_create_database_key(
    platform::SecretStore& store, const fs::path& database_file) {
  MIREVAST_TRY(FoundDatabaseKey found, find_or_make_database_key(store, database_file));
  // A key that was found is not written again. If storing a new one fails, the caller gets the
  // error and no key, so nothing can be encrypted with a key that was not kept.
  if (found.made) {
    MIREVAST_TRY(store_database_key(store, found.key));
  }
  return std::string(found.key.view());
}

std::expected<std::string, DbEncryptionError> database_key_literal(std::string_view key) {
  if (!is_key_text(key)) {
    return std::unexpected(
        DbEncryptionError{DbEncryptionError::Kind::key_store,
                          "the stored database key is not 64 lowercase hexadecimal characters",
                          DbEncryptionError::KeyStoreReason::key_damaged});
  }
  // The x'...' form marks raw key bytes rather than a passphrase; 64 digits give 67 characters.
  return fmt::format("x'{}'", key);
}

std::expected<void, DbEncryptionError> migrate_to_encrypted_database(platform::SecretStore& store,
                                                                     const fs::path& data_dir,
                                                                     const StartLock&,
                                                                     const SwapFault& fault) {
  fs::path live = data_dir / kDatabaseFileName;
  // Must run before the state is examined: it may move a plaintext database back to the live name,
  // which then has to be migrated in this same run.
  sweep_interrupted_attempts(data_dir, live);
  if (database_file_state(live) != DatabaseFileState::plaintext) {
    return {};
  }
  // Microseconds keep the names of attempts within one second apart; VACUUM INTO refuses a target
  // that already has content.
  std::string stamp = utc_stamp(true);
  AttemptFiles files{
      data_dir / (std::string(kDatabaseFileName) + std::string(kSnapshotInfix) + stamp),
      data_dir / (std::string(kDatabaseFileName) + std::string(kCopyInfix) + stamp)};

  // Called at once. The early returns inside leave only the lambda, so the clean-up below runs
  // after a failure too.
  auto attempt = [&]() -> std::expected<void, DbEncryptionError> {
    MIREVAST_TRY(auto key, export_encrypted_copy(store, live, files));
    if (auto verified = verify_copy(files, key); !verified) {
      return verified;
    }
    return swap_in(live, files.copy, fault);
  }();
  // The snapshot is plaintext and goes whatever the outcome. The copy is removed only after a
  // failure; after a success it has been renamed to the live file.
  remove_quietly(files.snapshot);
  if (!attempt) {
    remove_quietly(files.copy);
  }
  return attempt;
}

}  // namespace mirevast::db
