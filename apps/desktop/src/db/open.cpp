#include "db/open.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <future>

#include <fmt/format.h>

#include "base/try.hpp"
#include "db/backup_note.hpp"
#include "db/beside_database.hpp"
#include "db/cipher/connection.hpp"
#include "db/first_database.hpp"
#include "db/migrations.hpp"
#include "db/statement.hpp"
#include "logging/logging.hpp"
#include "platform/file_error_text.hpp"

namespace mirevast::db {

namespace {

constexpr std::string_view kTarget = "mirevast::db";

constexpr std::string_view kKeyFailure =
    "could not obtain the database encryption key from the OS keychain: ";

// The file is its owner's alone; an older version left it readable for everyone.
constexpr auto kOwnerOnly =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

OpenError open_error(OpenError::Kind kind, const std::filesystem::path& file,
                     std::string detail = {}) {
  OpenError error;
  error.kind = kind;
  error.file = file;
  error.detail = std::move(detail);
  return error;
}

OpenError key_failure(const std::filesystem::path& file, DbEncryptionError error) {
  logging::error(kTarget, "database key error", {{"error", log_text(error)}});
  OpenError failure = open_error(OpenError::Kind::key, file);
  failure.key = std::move(error);
  return failure;
}

OpenError database_failure(const std::filesystem::path& file, std::string detail) {
  return open_error(OpenError::Kind::database, file, std::move(detail));
}

// The key for the live file, and a key this start made, which is still to be stored.
struct LiveKey {
  std::optional<cipher::Key> key;
  std::optional<platform::SecretText> unstored;
};

// A file that is still plain SQLite (its encryption did not complete this start) is opened
// without a key, so the program goes on with it as the start-up announced; the next start
// tries the encryption again.
std::expected<LiveKey, OpenError> key_for(platform::SecretStore& store,
                                          const std::filesystem::path& file) {
  if (database_file_state(file) == DatabaseFileState::plaintext) {
    logging::warn(kTarget, "opening the database without encryption until its migration succeeds");
    return LiveKey{};
  }
  auto found = find_or_make_database_key(store, file);
  if (!found) {
    return std::unexpected(key_failure(file, std::move(found.error())));
  }
  auto literal = database_key_literal(found->key.view());
  if (!literal) {
    return std::unexpected(key_failure(file, std::move(literal.error())));
  }
  auto parsed = cipher::Key::parse(*literal);
  platform::wipe_string(*literal);
  LiveKey live{std::move(parsed), std::nullopt};
  if (found->made) {
    live.unstored = std::move(found->key);
  }
  return live;
}

// The file as it is, or a new one built while the store writes the key made for it (writing
// to the keyring takes about as long as building the schema); the new file is put in place
// only once the key is stored.
std::expected<void, OpenError> ensure_database(platform::SecretStore& store,
                                               const std::filesystem::path& file,
                                               const LiveKey& live) {
  if (!live.unstored) {
    return base::map_error(create_missing_database(file, live.key), [&](const std::string& detail) {
      return database_failure(file, detail);
    });
  }
  auto stored =
      std::async(std::launch::async, [&] { return store_database_key(store, *live.unstored); });
  std::optional<DbEncryptionError> not_stored;
  auto placed = create_missing_database(file, live.key, [&]() -> std::expected<void, std::string> {
    if (auto kept = stored.get(); !kept) {
      not_stored = std::move(kept.error());
      return std::unexpected(log_text(*not_stored));
    }
    return {};
  });
  if (not_stored) {
    return std::unexpected(key_failure(file, std::move(*not_stored)));
  }
  return base::map_error(std::move(placed),
                         [&](const std::string& detail) { return database_failure(file, detail); });
}

// The engine's answer to a key that does not fit the first page; a damaged first page reads
// the same.
bool unreadable_under_key(const DbError& error, bool keyed) {
  return keyed && (error.code & 0xff) == SQLITE_NOTADB;
}

// What the user can do about a file the start will not use: take the newest backup, or begin
// afresh, both by moving the file out of the way themselves.
std::string way_back(const std::filesystem::path& file) {
  return fmt::format(
      "{} Um neu zu beginnen, verschiebe {} an einen anderen Ort oder benenne sie um und starte "
      "Mirevast erneut: Es legt dann eine neue, leere Datenbank an, in die du eine Sicherung "
      "unter Einstellungen → Backup & Daten → Backup wiederherstellen einspielen kannst.",
      newest_backup_text(file.parent_path()), file.string());
}

// A keyring that answers without the key, or with one that is no key: no retry brings it back
// (a keyring made anew, the data folder moved to another computer), so the file is as lost as one
// that does not open, and the backup is the way back.
bool key_lost(const OpenError& error) {
  using Reason = DbEncryptionError::KeyStoreReason;
  return error.key && error.key->kind == DbEncryptionError::Kind::key_store &&
         (error.key->reason == Reason::key_missing || error.key->reason == Reason::key_damaged);
}

// Why the start does not use the file, for the kinds whose file is left for the user to decide on.
std::optional<std::string> refusal_text(const OpenError& error) {
  const std::string file = error.file.string();
  switch (error.kind) {
    case OpenError::Kind::unreadable:
      return fmt::format(
          "Die Datenbank {} lässt sich mit dem Schlüssel aus deinem Schlüsselspeicher nicht "
          "öffnen: Entweder gehört der Schlüssel nicht zu dieser Datei, oder die Datei ist "
          "beschädigt. Die Datei bleibt unverändert, und es wird keine neue angelegt.",
          file);
    case OpenError::Kind::empty:
      return fmt::format(
          "Die Datenbank {} ist leer (0 Byte): Die Daten dieses Profils stehen nicht mehr darin. "
          "Mirevast beginnt darauf nicht neu, die Datei bleibt, wie sie ist.",
          file);
    case OpenError::Kind::foreign:
      return fmt::format(
          "Die Datei {} ist keine Datenbank von Mirevast. Mirevast öffnet sie nicht und lässt sie, "
          "wie sie ist.",
          file);
    case OpenError::Kind::database:
      if (names_damage(error.detail)) {
        return fmt::format(
            "Die Datenbank {} ist beschädigt: Ein Teil davon lässt sich nicht mehr lesen. Die "
            "Datei bleibt unverändert.",
            file);
      }
      break;
    case OpenError::Kind::beside:
      // The database was cut off in a change it cannot take back: a backup is the way out.
      if (error.beside && error.beside->fault == BesideFile::Fault::damaged) {
        return beside_text(error);
      }
      break;
    case OpenError::Kind::folder:
    case OpenError::Kind::key:
    case OpenError::Kind::not_a_file:
    case OpenError::Kind::no_right:
      break;
  }
  return std::nullopt;
}

// Something other than a file where the database belongs: the user moves it, as they would a
// file they want to keep.
std::string not_a_file_text(const OpenError& error) {
  const std::string file = error.file.string();
  const std::string newest = newest_backup_text(error.file.parent_path());
  const std::string restore =
      "Es legt dann eine neue, leere Datenbank an, in die du eine Sicherung unter Einstellungen "
      "→ Backup & Daten → Backup wiederherstellen einspielen kannst.";
  if (error.folder_there) {
    return fmt::format(
        "An der Stelle der Datenbank {} liegt ein Ordner, keine Datei. Mirevast öffnet ihn nicht "
        "und lässt ihn, wie er ist. {} Verschiebe den Ordner an einen anderen Ort oder benenne "
        "ihn um und starte Mirevast erneut: {}",
        file, newest, restore);
  }
  return fmt::format(
      "An der Stelle der Datenbank {} liegt keine Datei, sondern etwas anderes (etwa ein Gerät "
      "oder eine Pipe). Mirevast öffnet es nicht und lässt es, wie es ist. {} Entferne es von "
      "dort und starte Mirevast erneut: {}",
      file, newest, restore);
}

// A file Mirevast may not read and write: whose it is, or what holds it back, and what to do.
std::string no_right_text(const OpenError& error) {
  const std::string file = error.file.string();
  const std::string_view may =
      error.readable ? "nicht beschreiben" : "weder lesen noch beschreiben";
  if (error.owner) {
    return fmt::format(
        "Die Datenbank {} gehört einem anderen Benutzer (Benutzerkennung {}): Mirevast darf sie "
        "{}. Die Datei bleibt unverändert. Gib sie deinem Benutzer zurück (etwa mit „chown“) und "
        "starte Mirevast erneut.",
        file, *error.owner, may);
  }
  if (error.cause == std::errc::read_only_file_system) {
    return fmt::format(
        "Die Datenbank {} liegt auf einem schreibgeschützten Datenträger: Mirevast darf sie "
        "nicht beschreiben. Die Datei bleibt unverändert. Binde den Datenträger beschreibbar ein "
        "und starte Mirevast erneut.",
        file);
  }
  return fmt::format(
      "Die Datenbank {} ist {}: Mirevast darf sie {}. Die Datei bleibt unverändert. Erlaube "
      "deinem Benutzer das Lesen und Schreiben (etwa mit „chmod u+rw“) und starte Mirevast "
      "erneut.",
      file, error.readable ? "schreibgeschützt" : "für deinen Benutzer gesperrt", may);
}

// The engine opens a file it may only read as read-only and fails at the first write, and tells
// a folder or a file of another user in its own words: both are told here first.
std::expected<void, OpenError> refuse_unreachable_file(const std::filesystem::path& file) {
  struct stat found {};
  if (::stat(file.c_str(), &found) != 0) {
    return {};  // missing; anything else the opening meets and words
  }
  if (!S_ISREG(found.st_mode)) {
    OpenError error = open_error(OpenError::Kind::not_a_file, file);
    error.folder_there = S_ISDIR(found.st_mode);
    return std::unexpected(std::move(error));
  }
  if (::faccessat(AT_FDCWD, file.c_str(), R_OK | W_OK, AT_EACCESS) == 0) {
    return {};
  }
  const int why = errno;
  if (why != EACCES && why != EPERM && why != EROFS) {
    return {};
  }
  OpenError error = open_error(OpenError::Kind::no_right, file);
  error.cause = {why, std::generic_category()};
  error.readable = ::faccessat(AT_FDCWD, file.c_str(), R_OK, AT_EACCESS) == 0;
  if (found.st_uid != ::geteuid()) {
    error.owner = found.st_uid;
  }
  return std::unexpected(std::move(error));
}

// A plain file whose record of migrations is missing was made by another program.
std::expected<void, OpenError> refuse_foreign_plain_file(const std::filesystem::path& file) {
  auto db = cipher::open(file, std::nullopt, SQLITE_OPEN_READONLY);
  if (!db) {
    return std::unexpected(database_failure(file, db.error().message));
  }
  auto record = Statement::prepare(
      db->get(), "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
  if (!record) {
    return std::unexpected(database_failure(file, record.error().message));
  }
  record->bind_text(1, kMigrationRecordTable);
  auto row = record->step();
  if (!row || !*row) {
    return std::unexpected(database_failure(file, row ? "no answer" : row.error().message));
  }
  if (record->column_int64(0) == 0) {
    return std::unexpected(open_error(OpenError::Kind::foreign, file));
  }
  return {};
}

}  // namespace

std::string describe(const OpenError& error) {
  if (auto refused = refusal_text(error)) {
    return *refused + " " + way_back(error.file);
  }
  const std::string file = error.file.string();
  if (error.kind == OpenError::Kind::folder) {
    return fmt::format("Der Datenordner {} lässt sich nicht anlegen: {}.", file,
                       platform::file_error_text(error.cause));
  }
  if (error.kind == OpenError::Kind::key) {
    const std::string why = fmt::format("Der Schlüssel der Datenbank {} ist nicht zu bekommen. {}",
                                        file, error.key ? describe(*error.key) : std::string());
    return key_lost(error) ? why + " " + way_back(error.file) : why;
  }
  if (error.kind == OpenError::Kind::not_a_file) {
    return not_a_file_text(error);
  }
  if (error.kind == OpenError::Kind::no_right) {
    return no_right_text(error);
  }
  if (error.kind == OpenError::Kind::beside) {
    return beside_text(error);
  }
  // No retry helps a full disk, at the first start as at any later one: room has to be made.
  if (names_full_disk(error.detail)) {
    return fmt::format("Mirevast kann die Datenbank {} nicht schreiben: {}", file,
                       platform::disk_full_text());
  }
  return fmt::format("Die Datenbank {} lässt sich nicht öffnen. Datenbankfehler: {}", file,
                     error.detail);
}

std::string log_text(const OpenError& error) {
  switch (error.kind) {
    case OpenError::Kind::folder:
      return fmt::format("could not create the data folder {}: {}", error.file.string(),
                         error.cause.message());
    case OpenError::Kind::key:
      return std::string(kKeyFailure) + (error.key ? log_text(*error.key) : std::string());
    case OpenError::Kind::unreadable:
      return fmt::format("the database {} cannot be read with the stored key: {}",
                         error.file.string(), error.detail);
    case OpenError::Kind::empty:
      return fmt::format("the database {} is empty; it is not made anew", error.file.string());
    case OpenError::Kind::foreign:
      return fmt::format("{} is a database of another program; it is not opened",
                         error.file.string());
    case OpenError::Kind::not_a_file:
      return fmt::format("{} is no file; it is not opened", error.file.string());
    case OpenError::Kind::no_right:
      return fmt::format(
          "the database {} may not be read and written: {}{}", error.file.string(),
          error.cause.message(),
          error.owner ? fmt::format(" (it belongs to user {})", *error.owner) : std::string());
    case OpenError::Kind::beside:
      return beside_log_text(error);
    case OpenError::Kind::database:
      break;
  }
  return error.detail;
}

std::expected<void, OpenError> refuse_unusable_file(const std::filesystem::path& data_dir) {
  const auto file = data_dir / kDatabaseFileName;
  MIREVAST_TRY(refuse_unreachable_file(file));
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    return {};  // missing; anything else the opening meets and words
  }
  if (size == 0) {
    return std::unexpected(open_error(OpenError::Kind::empty, file));
  }
  if (database_file_state(file) == DatabaseFileState::plaintext) {
    MIREVAST_TRY(refuse_foreign_plain_file(file));
  }
  return refuse_unusable_companions(file);
}

std::expected<std::shared_ptr<Pool>, OpenError> open_database(platform::SecretStore& store,
                                                              const std::filesystem::path& data_dir,
                                                              const StartLock&,
                                                              PoolSettings settings,
                                                              const UpgradeObserver& observer) {
  std::error_code ec;
  std::filesystem::create_directories(data_dir, ec);
  if (ec) {
    OpenError failure = open_error(OpenError::Kind::folder, data_dir);
    failure.cause = ec;
    return std::unexpected(std::move(failure));
  }
  auto file = data_dir / kDatabaseFileName;
  MIREVAST_TRY(LiveKey live, key_for(store, file));
  MIREVAST_TRY(ensure_database(store, file, live));
  std::filesystem::permissions(file, kOwnerOnly, ec);
  const bool keyed = live.key.has_value();
  if (keyed) {
    MIREVAST_TRY(keep_foreign_journal_out(file, *live.key));
  }
  auto pool = Pool::open(file, std::move(live.key), settings);
  if (!pool && unreadable_under_key(pool.error(), keyed)) {
    return std::unexpected(open_error(OpenError::Kind::unreadable, file, pool.error().message));
  }
  if (!pool) {
    return std::unexpected(database_failure(file, pool.error().message));
  }
  {
    auto connection = (*pool)->acquire();
    if (!connection) {
      return std::unexpected(database_failure(file, connection.error().message));
    }
    if (auto migrated = run_migrations(connection->get(), observer); !migrated) {
      return std::unexpected(database_failure(file, migrated.error().message));
    }
  }
  return std::move(*pool);
}

}  // namespace mirevast::db
