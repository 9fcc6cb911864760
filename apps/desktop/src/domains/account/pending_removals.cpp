/*
 * Works off two tables of notes about files that still have to be removed, with the same steps for
 * both. A NoteKind carries what differs: the SQL, how a row is read, how its key is bound and how
 * a failure is worded. For each note the file is removed first and the note deleted or updated
 * after, so an interruption in between leaves the note to be tried again. A file that stays is
 * reported as text, while a database error ends the run.
 */
#include "domains/account/pending_removals.hpp"

#include <functional>

#include "base/try.hpp"
#include "db/pool.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "domains/account/account_files.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::account {

namespace {

// File notes are identified by id and document notes by source_id; the field a kind does not use
// stays 0 or empty.
struct Note {
  std::int64_t id = 0;
  std::string source_id;  // document notes are keyed by their document
  std::string managed_dir;
  std::string path;
};

// How one kind of note is read, finished and kept.
struct NoteKind {
  std::string_view select;
  std::string_view finish;
  std::string_view keep;
  // Takes the parameter's position because it differs: the key is parameter 1 in finish, but 2 in
  // keep, where the error text comes first.
  std::function<void(db::Statement&, int, const Note&)> bind_key;
  std::function<Note(const db::Statement&)> read;
  std::function<std::string(const Note&, const std::string&)> outstanding_text;
};

// The static is built on first use and lives until the program ends, so the returned reference and
// the string views in it stay valid.
const NoteKind& document_notes() {
  static const NoteKind kind{
      "SELECT source_id, stored_path FROM pending_source_deletions WHERE ?1 IS NULL OR "
      "account_scope = ?1",
      "DELETE FROM pending_source_deletions WHERE source_id = ?",
      "UPDATE pending_source_deletions SET attempts = attempts + 1, last_error = ? WHERE "
      "source_id = ?",
      [](db::Statement& stmt, int index, const Note& note) {
        stmt.bind_text(index, note.source_id);
      },
      [](const db::Statement& stmt) {
        // The query returns no folder, because the originals of documents all belong to the
        // sources folder.
        return Note{0, stmt.column_text(0), std::string(runtime::kSourcesFolder),
                    stmt.column_text(1)};
      },
      [](const Note&, const std::string& error) { return "Dokument-Original: " + error; }};
  return kind;
}

const NoteKind& file_notes() {
  static const NoteKind kind{
      "SELECT id, managed_dir, path FROM pending_file_removals WHERE ?1 IS NULL OR "
      "account_scope = ?1 ORDER BY id",
      "DELETE FROM pending_file_removals WHERE id = ?",
      "UPDATE pending_file_removals SET attempts = attempts + 1, last_error = ? WHERE id = ?",
      [](db::Statement& stmt, int index, const Note& note) { stmt.bind_int64(index, note.id); },
      [](const db::Statement& stmt) {
        return Note{stmt.column_int64(0), {}, stmt.column_text(1), stmt.column_text(2)};
      },
      [](const Note& note, const std::string& error) {
        return "Datei in „" + note.managed_dir + "“: " + error;
      }};
  return kind;
}

// Copies the notes into a vector, so the connection used for reading is not held while files are
// removed; record_result acquires its own.
std::expected<std::vector<Note>, db::DbError> read_notes(db::Pool& pool, const NoteKind& kind,
                                                         std::optional<std::string_view> scope) {
  MIREVAST_TRY(auto connection, pool.acquire());
  MIREVAST_TRY(auto stmt, db::Statement::prepare(connection.get(), kind.select));
  // Without a scope this binds NULL, which makes "?1 IS NULL" true for every row. Both uses of ?1
  // are the same parameter, so one binding is enough.
  stmt.bind_optional_text(1, scope);
  return db::read_rows(stmt, kind.read);
}

// The note is deleted when its file is gone, else it records the failure.
std::expected<void, db::DbError> record_result(db::Pool& pool, const NoteKind& kind,
                                               const Note& note,
                                               const std::expected<void, std::string>& removed) {
  MIREVAST_TRY(auto connection, pool.acquire());
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(connection.get(), removed ? kind.finish : kind.keep));
  if (removed) {
    kind.bind_key(stmt, 1, note);
  } else {
    stmt.bind_text(1, removed.error());
    kind.bind_key(stmt, 2, note);
  }
  return stmt.run();
}

// Removes the note's file and records the outcome on the note; answers that outcome.
std::expected<std::expected<void, std::string>, db::DbError> finish_note(
    db::Pool& pool, const std::filesystem::path& data_dir, const NoteKind& kind, const Note& note) {
  auto removed = remove_account_file(data_dir, note.managed_dir, note.path);
  // Leaves early only on a database error. A file that could not be removed is an ordinary result
  // here and is passed on in the inner expected.
  MIREVAST_TRY(record_result(pool, kind, note, removed));
  return removed;
}

// Adds to the outcome it is given, so several kinds can share one. Of three notes with one file
// that stays, removed grows by 2 and outstanding by one text.
std::expected<void, db::DbError> finish_notes(db::Pool& pool, const std::filesystem::path& data_dir,
                                              std::optional<std::string_view> scope,
                                              const NoteKind& kind,
                                              PendingRemovalOutcome& outcome) {
  MIREVAST_TRY(auto notes, read_notes(pool, kind, scope));
  for (const Note& note : notes) {
    MIREVAST_TRY(const auto removed, finish_note(pool, data_dir, kind, note));
    if (removed) {
      ++outcome.removed;
    } else {
      outcome.outstanding.push_back(kind.outstanding_text(note, removed.error()));
    }
  }
  return {};
}

}  // namespace

std::expected<PendingRemovalOutcome, db::DbError> finish_pending_removals(
    db::Pool& pool, const std::filesystem::path& data_dir, std::optional<std::string_view> scope) {
  PendingRemovalOutcome outcome;
  // Documents come first; a database error among them returns before the file notes are read.
  for (const NoteKind* kind : {&document_notes(), &file_notes()}) {
    MIREVAST_TRY(finish_notes(pool, data_dir, scope, *kind, outcome));
  }
  return outcome;
}

std::expected<PendingRemovalOutcome, db::DbError> finish_pending_document_removals(
    db::Pool& pool, const std::filesystem::path& data_dir, std::optional<std::string_view> scope) {
  PendingRemovalOutcome outcome;
  MIREVAST_TRY(finish_notes(pool, data_dir, scope, document_notes(), outcome));
  return outcome;
}

std::expected<std::optional<std::string>, db::DbError> finish_document_removal(
    db::Pool& pool, const std::filesystem::path& data_dir, std::string_view source_id,
    std::string_view stored_path) {
  // Built from the arguments without reading the table. The 0 is harmless, since document notes
  // are bound by source_id.
  const Note note{0, std::string(source_id), std::string(runtime::kSourcesFolder),
                  std::string(stored_path)};
  MIREVAST_TRY(const auto removed, finish_note(pool, data_dir, document_notes(), note));
  if (removed) {
    // An empty optional means success here; a value is the failure text.
    return std::nullopt;
  }
  return removed.error();
}

}  // namespace mirevast::account
