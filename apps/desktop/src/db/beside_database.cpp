/*
 * Checks the journal and write-ahead log beside a database before it is opened.
 * refuse_unusable_companions needs no key and looks at what lies in those places;
 * keep_foreign_journal_out uses the key to tell whose journal it is. Both must run before SQLite
 * first reads the database, since it plays a hot journal back by itself. A refusal travels as an
 * OpenError whose BesideFile holds the facts, from which beside_text makes the user's German text
 * and beside_log_text the English log line. The one change made on disk is renaming a foreign
 * journal.
 */
#include "db/beside_database.hpp"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <chrono>

#include <fmt/format.h>

#include "base/file_stamp.hpp"
#include "base/replace_file.hpp"
#include "db/cipher/hot_journal.hpp"
#include "db/encryption.hpp"
#include "platform/file_error_text.hpp"

namespace mirevast::db {

namespace {

namespace fs = std::filesystem;
using Fault = BesideFile::Fault;
using Role = BesideFile::Role;

// Names tried for a journal set aside in the same second as another.
constexpr int kMostAsideNames = 100;

// SQLite's own naming: "a.db" has its rollback journal at "a.db-journal". The suffix is appended
// to the full name, not put in place of the extension.
std::string journal_of(const fs::path& file) {
  return file.string() + "-journal";
}

// Sets the kind and the BesideFile together; the two text functions at the end decide by whether
// `beside` is present.
OpenError beside_error(const fs::path& file, BesideFile beside) {
  OpenError error;
  error.kind = OpenError::Kind::beside;
  error.file = file;
  error.beside = std::move(beside);
  return error;
}

// The engine takes a write-ahead log that holds anything, or is no file, for the database's
// newest changes, and opens nothing it cannot read through the codec; an empty one it ignores.
std::expected<void, OpenError> refuse_write_ahead_log(const fs::path& file) {
  const fs::path log = file.string() + "-wal";
  if (const auto found = platform::no_plain_file_at(log)) {
    return std::unexpected(beside_error(file, BesideFile{.role = Role::write_ahead_log,
                                                         .fault = Fault::in_the_way,
                                                         .path = log,
                                                         .found = *found}));
  }
  std::error_code ec;
  // For a log that does not exist, the ordinary case, reading the size fails, and that passes just
  // like an empty log.
  const auto size = fs::file_size(log, ec);
  if (ec || size == 0) {
    return {};
  }
  // Whether the "-shm" file exists is recorded now, so that the text can later name both files to
  // move without looking at the disk again.
  return std::unexpected(
      beside_error(file, BesideFile{.role = Role::write_ahead_log,
                                    .fault = Fault::stray,
                                    .path = log,
                                    .shared_memory = fs::exists(file.string() + "-shm", ec)}));
}

// keep_foreign_journal_out has already returned for the origins none, ours and damaged, so the
// default stands for a journal whose pages the key does not read.
BesideFile::Foreign foreign_reason(cipher::JournalOrigin origin) {
  switch (origin) {
    case cipher::JournalOrigin::not_a_journal:
      return BesideFile::Foreign::not_a_journal;
    case cipher::JournalOrigin::other_page_size:
      return BesideFile::Foreign::other_page_size;
    default:
      return BesideFile::Foreign::not_ours;
  }
}

// Beside the journal under a name of its own that says what it is; never over another file.
std::expected<fs::path, std::error_code> set_aside(const fs::path& journal) {
  // The first try uses the bare time stamp; when that name is taken, the next ones end in "-2",
  // "-3" and so on up to "-100".
  const std::string first = journal.string() + std::string(kForeignJournalInfix) +
                            base::utc_file_stamp(std::chrono::system_clock::now());
  for (int sequence = 1; sequence <= kMostAsideNames; ++sequence) {
    const std::string aside = sequence == 1 ? first : first + "-" + std::to_string(sequence);
    // RENAME_NOREPLACE lets the kernel check and rename in one step. Testing for the name first
    // and then renaming would leave a gap in which another file could appear there and be
    // overwritten.
    if (::renameat2(AT_FDCWD, journal.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      base::sync_folder(journal.parent_path());
      return aside;
    }
    // Only a taken name is worth another try; a different error, such as a missing permission,
    // would most likely meet the next name as well.
    if (errno != EEXIST) {
      return std::unexpected(platform::last_system_error());
    }
  }
  return std::unexpected(std::make_error_code(std::errc::file_exists));
}

// Genitive forms, made to follow "An der Stelle" in in_the_way_text; role_log_name has the plain
// English names for the log.
std::string_view role_name(Role role) {
  return role == Role::journal ? "des Journals" : "des Write-Ahead-Logs";
}

// The description of the thing found comes in three forms, for its first mention, its repetition
// and its pronoun, so that the German grammar fits whatever lies there.
std::string in_the_way_text(const OpenError& error, const BesideFile& beside) {
  const platform::ThingNamed thing = platform::thing_named(beside.found);
  return fmt::format(
      "An der Stelle {} {} der Datenbank {} liegt {}. Damit öffnet Mirevast die Datenbank nicht "
      "und lässt beides, wie es ist. Verschiebe {} an einen anderen Ort oder benenne {} um und "
      "starte Mirevast erneut.",
      role_name(beside.role), beside.path.string(), error.file.string(), thing.named, thing.again,
      thing.pronoun);
}

std::string stray_wal_text(const OpenError& error, const BesideFile& beside) {
  const std::string memory = error.file.string() + "-shm";
  return fmt::format(
      "Neben der Datenbank {} liegt {}, ein Änderungsprotokoll (Write-Ahead-Log), wie es eine "
      "Datenbank im WAL-Modus führt. Mirevast führt keines, und solange es dort liegt, lässt sich "
      "die Datenbank nicht öffnen; Mirevast lässt die Dateien, wie sie sind. Verschiebe {} an "
      "einen anderen Ort und starte Mirevast erneut. Hat ein anderes Programm die Datenbank in "
      "den WAL-Modus gestellt, stehen darin womöglich ihre neuesten Änderungen: Stelle sie dann "
      "in jenem Programm mit „PRAGMA journal_mode = DELETE“ zurück, statt die Datei zu "
      "verschieben.",
      error.file.string(), beside.path.string(),
      beside.shared_memory ? beside.path.string() + " und " + memory : beside.path.string());
}

// not_ours leaves the switch for the text at the end. The page size is filled in only for
// other_page_size: a journal made for pages of 1024 bytes is reported as "Seiten von 1024 Byte".
std::string foreign_reason_text(const BesideFile& beside) {
  switch (beside.foreign) {
    case BesideFile::Foreign::not_a_journal:
      return "Die Datei beginnt nicht, wie ein Journal beginnt.";
    case BesideFile::Foreign::other_page_size:
      return fmt::format(
          "Es ist für Seiten von {} Byte angelegt, die Datenbank hat Seiten von 4096 Byte.",
          beside.page_size);
    case BesideFile::Foreign::not_ours:
      break;
  }
  return "Keine Seite darin lässt sich mit dem Schlüssel der Datenbank lesen, wie beim Journal "
         "eines anderen Profils, das mit dessen Dateien hierher kopiert wurde.";
}

std::string foreign_text(const OpenError& error, const BesideFile& beside) {
  const std::string found = fmt::format(
      "Neben der Datenbank {} lag {}, dem Namen nach ihr Journal, aus dem Mirevast eine "
      "unterbrochene Änderung zurücknehmen würde. Es lässt sich ihr aber nicht zuordnen: {}",
      error.file.string(), beside.path.string(), foreign_reason_text(beside));
  // An empty `set_aside` means that the rename failed; only then does `cause` hold the reason, and
  // the user has to move the journal by hand.
  if (beside.set_aside.empty()) {
    return fmt::format(
        "{} Mirevast spielt es daher nicht ein, kann es aber nicht beiseitelegen: {}. Die "
        "Datenbank selbst bleibt unverändert. Verschiebe {} an einen anderen Ort oder benenne es "
        "um und starte Mirevast erneut.",
        found, platform::file_error_text(beside.cause), beside.path.string());
  }
  return fmt::format(
      "{} Mirevast hat es daher nicht eingespielt, sondern als {} beiseitegelegt; die Datenbank "
      "selbst bleibt unverändert. Starte Mirevast erneut, um mit ihr weiterzuarbeiten. Das "
      "beiseitegelegte Journal kannst du löschen, sobald du es nicht mehr brauchst.",
      found, beside.set_aside.string());
}

std::string_view role_log_name(Role role) {
  return role == Role::journal ? "journal" : "write-ahead log";
}

}  // namespace

std::expected<void, OpenError> refuse_unusable_companions(const fs::path& file) {
  const fs::path journal = journal_of(file);
  // A folder or other thing in the journal's place is refused whatever state the database is in,
  // before the state is even asked for.
  if (const auto found = platform::no_plain_file_at(journal)) {
    return std::unexpected(beside_error(
        file,
        BesideFile{
            .role = Role::journal, .fault = Fault::in_the_way, .path = journal, .found = *found}));
  }
  // Only an encrypted database is refused for its write-ahead log; with any other state the log is
  // not looked at.
  if (database_file_state(file) == DatabaseFileState::encrypted) {
    return refuse_write_ahead_log(file);
  }
  return {};
}

std::expected<void, OpenError> keep_foreign_journal_out(const fs::path& file,
                                                        const cipher::Key& key) {
  const fs::path journal = journal_of(file);
  // A journal that cannot be examined stops the opening too: as long as its origin is unknown, it
  // can be neither played nor moved.
  auto found = cipher::find_journal_origin(file, key);
  if (!found) {
    return std::unexpected(beside_error(file, BesideFile{.role = Role::journal,
                                                         .fault = Fault::unreadable,
                                                         .path = journal,
                                                         .cause = found.error()}));
  }
  switch (found->origin) {
    case cipher::JournalOrigin::none:
    case cipher::JournalOrigin::ours:
      return {};
    // A damaged journal stays where it is. It belongs to this database, whose change was
    // interrupted, so moving it away would let the half-made change pass for a finished one.
    case cipher::JournalOrigin::damaged:
      return std::unexpected(beside_error(
          file, BesideFile{.role = Role::journal, .fault = Fault::damaged, .path = journal}));
    default:
      break;
  }
  // If the key does not read the database either, failing to read the journal proves nothing about
  // its origin: the key itself may be the wrong one. The journal is therefore not renamed, and the
  // error carries `detail` instead of a BesideFile.
  if (!found->database_reads) {
    OpenError refused;
    refused.kind = OpenError::Kind::unreadable;
    refused.file = file;
    refused.detail = "the stored key reads neither the file nor the journal beside it";
    return std::unexpected(std::move(refused));
  }
  BesideFile foreign{.role = Role::journal,
                     .fault = Fault::foreign,
                     .foreign = foreign_reason(found->origin),
                     .path = journal,
                     .page_size = found->page_size};
  // Either way the result is an error, so this start ends without opening the database. After a
  // successful rename nothing lies at the journal's path any more, and the next start can go on;
  // after a failed one the same refusal would come again until the user moves the file.
  if (auto aside = set_aside(journal)) {
    foreign.set_aside = std::move(*aside);
  } else {
    foreign.cause = aside.error();
  }
  return std::unexpected(beside_error(file, std::move(foreign)));
}

// Returns an empty text for an error without a BesideFile, such as the unreadable kind above, so a
// caller needs another text for those.
std::string beside_text(const OpenError& error) {
  if (!error.beside) {
    return {};
  }
  const BesideFile& beside = *error.beside;
  switch (beside.fault) {
    case Fault::in_the_way:
      return in_the_way_text(error, beside);
    case Fault::unreadable:
      return fmt::format(
          "Das Journal {} der Datenbank {} lässt sich nicht lesen: {}. Mirevast öffnet die "
          "Datenbank nicht, bevor es geprüft hat, ob das Journal zu ihr gehört, und lässt beide, "
          "wie sie sind. Sorge dafür, dass dein Benutzer die Datei lesen darf, oder verschiebe "
          "sie an einen anderen Ort, und starte Mirevast erneut.",
          beside.path.string(), error.file.string(), platform::file_error_text(beside.cause));
    case Fault::stray:
      return stray_wal_text(error, beside);
    case Fault::damaged:
      return fmt::format(
          "Die Datenbank {} wurde mitten in einer Änderung unterbrochen, und ihr Journal {}, aus "
          "dem Mirevast die Änderung zurücknehmen würde, ist beschädigt: Eine Seite darin lässt "
          "sich nicht mehr lesen. Mirevast spielt es nicht ein; die Datenbank und das Journal "
          "bleiben unverändert.",
          error.file.string(), beside.path.string());
    // The foreign case leaves the switch so that the function ends in a return on every path;
    // beside_log_text is built in the same way.
    case Fault::foreign:
      break;
  }
  return foreign_text(error, beside);
}

// The counterpart of beside_text for the log; an error without a BesideFile answers its `detail`
// here rather than an empty text.
std::string beside_log_text(const OpenError& error) {
  if (!error.beside) {
    return error.detail;
  }
  const BesideFile& beside = *error.beside;
  const std::string path = beside.path.string();
  switch (beside.fault) {
    case Fault::in_the_way:
      return fmt::format("the {} {} beside the database is no file; it is left as it is",
                         role_log_name(beside.role), path);
    case Fault::unreadable:
      return fmt::format("the journal {} cannot be read: {}", path, beside.cause.message());
    case Fault::stray:
      return fmt::format(
          "the write-ahead log {} lies beside the encrypted database, which keeps none; it is left "
          "as it is",
          path);
    case Fault::damaged:
      return fmt::format(
          "a page of the journal {} no longer authenticates although it was written whole; "
          "nothing of it is played",
          path);
    case Fault::foreign:
      break;
  }
  // Follows the same rule as foreign_text: an empty `set_aside` means that `cause` is filled and
  // the journal still lies in its old place.
  const std::string aside = beside.set_aside.empty()
                                ? "it could not be set aside: " + beside.cause.message()
                                : "set aside as " + beside.set_aside.string();
  return fmt::format("the journal {} is not the database's own; it is not played, {}", path, aside);
}

}  // namespace mirevast::db
