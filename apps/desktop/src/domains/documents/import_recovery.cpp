/*
 * Settles imports that stopped before their row left the state received. For each such row the
 * file is compared with the recorded hash: a match completes the import, a difference marks it
 * damaged, a missing original is looked for among the fragments, and what cannot be read stays
 * pending for a later run. Files that belong to no row are removed last, which also picks up what
 * a withdrawn import left behind. A database error ends the run, but rows settled by then stay
 * settled.
 */
#include "domains/documents/import_recovery.hpp"

#include <unistd.h>

#include <variant>
#include <vector>

#include "base/read_file.hpp"
#include "base/sha256.hpp"
#include "base/try.hpp"
#include "db/managed_file.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "domains/documents/original_files.hpp"
#include "domains/documents/source_record.hpp"
#include "domains/documents/source_store.hpp"
#include "logging/logging.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::documents {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTarget = "mirevast::documents";
constexpr std::string_view kDamagedText =
    "Die gespeicherten Bytes stimmen nicht mit dem Original überein.";

// What settling needs from a row; content_hash is the SHA-256 in hex that the original must have.
struct ReceivedRow {
  std::string id;
  std::string stored_path;
  std::string content_hash;
};

std::expected<std::vector<ReceivedRow>, db::DbError> received_rows(sqlite3* db) {
  // Rows of all accounts are taken. They are collected in a list first, so that the updates and
  // deletes that follow do not change the table while this query still walks it.
  MIREVAST_TRY(
      auto stmt,
      db::Statement::prepare(
          db, "SELECT id, stored_path, content_hash FROM sources WHERE state = 'received'"));
  return db::read_rows(stmt, [](const db::Statement& row) {
    return ReceivedRow{row.column_text(0), row.column_text(1), row.column_text(2)};
  });
}

// Runs one statement that takes the text (if any) and then the id.
std::expected<void, db::DbError> run_for_id(sqlite3* db, std::string_view sql, std::string_view id,
                                            std::optional<std::string_view> text = std::nullopt) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, sql));
  // With a text, the text is parameter 1 and the id 2; without one, the id is parameter 1. The SQL
  // passed in must keep that order.
  int index = 1;
  if (text) {
    stmt.bind_text(index++, *text);
  }
  stmt.bind_text(index, id);
  return stmt.run();
}

std::expected<void, db::DbError> mark_damaged(sqlite3* db, std::string_view id) {
  // The state condition keeps a row that has left received in the meantime from being marked.
  return run_for_id(db,
                    "UPDATE sources\nSET state = 'damaged', import_error = ?, updated_at = "
                    "datetime('now')\nWHERE id = ? AND state = 'received'",
                    id, kDamagedText);
}

// The row goes, and with it every file of its id in the originals folder.
std::expected<void, db::DbError> abandon(sqlite3* db, const fs::path& folder, std::string_view id) {
  // The row goes first. If that fails, the files are untouched and the next run finds the same
  // case; if a file cannot be removed afterwards, it names no row any more and falls to
  // sweep_strays, which is why those errors can be ignored.
  MIREVAST_TRY(run_for_id(db, "DELETE FROM sources WHERE id = ? AND state = 'received'", id));
  std::error_code ignored;
  fs::remove(folder / std::string(id), ignored);
  if (auto fragments = list_fragments(folder, id)) {
    for (const fs::path& fragment : *fragments) {
      fs::remove(fragment, ignored);
    }
  }
  return {};
}

// The original's place, checked to lie directly in the originals folder before anything is
// read or written there. Absent only for the one place the writer uses, where a verified
// fragment may be moved.
using OriginalPlace = std::variant<fs::path, db::ManagedFileAbsent, db::ManagedFileRefused>;

OriginalPlace original_place(const fs::path& data_dir, const ReceivedRow& row) {
  auto resolved = db::resolve_managed_file(data_dir, runtime::kSourcesFolder, row.stored_path);
  // A missing file is accepted as absent only under the path derived from the id. A fragment is
  // moved to that very name, so for a row that points elsewhere the move would not put a file
  // where the row looks for it.
  if (std::holds_alternative<db::ManagedFileAbsent>(resolved) &&
      row.stored_path != stored_path_for(row.id)) {
    return db::ManagedFileRefused{"stored path does not name this document's original"};
  }
  return resolved;
}

void warn_pending(std::string_view message, std::string_view id, std::string_view reason) {
  logging::warn(kTarget, message, {{"source", std::string(id)}, {"reason", std::string(reason)}});
}

// A received row whose original is not there: a verified fragment completes it, an unreadable
// one keeps it, and nothing at all withdraws it.
std::expected<void, SourceError> settle_from_fragments(sqlite3* db, const fs::path& folder,
                                                       const ReceivedRow& row,
                                                       ImportRecoveryReport& report) {
  // No usable original exists at this point, so the hash alone decides whether a fragment may take
  // its place.
  const FragmentSearch search = find_verified_fragment(folder, row.id, row.content_hash);
  switch (search.kind) {
    case FragmentSearch::Kind::found: {
      std::error_code error;
      // Moved before the row is marked. If marking fails, the next run finds the original in place
      // and completes it by its hash; the other order could leave a stored row without its file.
      fs::rename(search.fragment, folder / row.id, error);
      if (error) {
        return std::unexpected(SourceError{SourceError::Kind::storage, error.message()});
      }
      if (auto marked = mark_stored(db, row.id); !marked) {
        return std::unexpected(source_error(marked.error()));
      }
      ++report.from_fragment;
      return {};
    }
    case FragmentSearch::Kind::unreadable:
      // A fragment that cannot be read may still be the right one, so the row is kept; withdrawing
      // it would delete that fragment too.
      warn_pending("fragment could not be read; import still pending", row.id, search.reason);
      ++report.pending;
      return {};
    case FragmentSearch::Kind::none:
      // Reached also when fragments exist but none has the right hash; withdrawing the import then
      // removes them.
      break;
  }
  if (auto abandoned = abandon(db, folder, row.id); !abandoned) {
    return std::unexpected(source_error(abandoned.error()));
  }
  ++report.abandoned;
  return {};
}

std::expected<void, SourceError> settle_row(sqlite3* db, const fs::path& data_dir,
                                            const ReceivedRow& row, ImportRecoveryReport& report) {
  const OriginalPlace place = original_place(data_dir, row);
  // A refused place says nothing about whether the file is intact, so neither the row nor a file
  // is touched.
  if (const auto* refused = std::get_if<db::ManagedFileRefused>(&place)) {
    warn_pending("original could not be read; import still pending", row.id, refused->reason);
    ++report.pending;
    return {};
  }
  if (std::holds_alternative<db::ManagedFileAbsent>(place)) {
    return settle_from_fragments(db, originals_folder(data_dir), row, report);
  }
  const FileCheck check = verify_stored_file(std::get<fs::path>(place), row.content_hash);
  // Starts out as success, so the unreadable case, which writes nothing, passes the check after
  // the switch.
  std::expected<void, db::DbError> written;
  switch (check.kind) {
    case FileCheck::Kind::matches:
      written = mark_stored(db, row.id);
      // Counted before the write is checked; if the write failed, the error is returned and the
      // caller gives out no report.
      ++report.completed;
      break;
    case FileCheck::Kind::differs:
      // The file with the wrong bytes stays where it is, and fragments are not tried in its place.
      written = mark_damaged(db, row.id);
      ++report.damaged;
      break;
    case FileCheck::Kind::unreadable:
      warn_pending("original could not be read; import still pending", row.id, check.reason);
      ++report.pending;
      break;
    // The file can vanish between the check of its place and the reading; it is then treated like
    // one that was absent from the start.
    case FileCheck::Kind::missing:
      return settle_from_fragments(db, originals_folder(data_dir), row, report);
  }
  if (!written) {
    return std::unexpected(source_error(written.error()));
  }
  return {};
}

std::expected<bool, db::DbError> any_row_has_id(sqlite3* db, std::string_view id) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, "SELECT id FROM sources WHERE id = ?"));
  stmt.bind_text(1, id);
  // A step that yields a row means the id is taken.
  return stmt.step();
}

// Files whose id names no row of any account, in any state: leftovers of withdrawn imports,
// originals whose deletion is still owed, anything else put there.
std::expected<void, SourceError> sweep_strays(sqlite3* db, const fs::path& folder,
                                              ImportRecoveryReport& report) {
  auto entries = list_folder(folder);
  // A folder that cannot be listed ends the sweep without an error, and the rows settled before it
  // still count.
  if (!entries) {
    return {};
  }
  for (const fs::path& entry : *entries) {
    // Looked up by the id in the file's name, so the original and fragments of a pending import
    // are claimed by its row and stay.
    auto claimed = any_row_has_id(db, entry_key(entry));
    if (!claimed) {
      // A failed lookup must not pass for an unclaimed id, as the file would then be deleted
      // although a row may need it.
      return std::unexpected(source_error(claimed.error()));
    }
    if (!*claimed) {
      ::unlink(entry.c_str());  // a folder stays, and still counts
      ++report.strays;
    }
  }
  return {};
}

}  // namespace

FileCheck verify_stored_file(const fs::path& path, std::string_view expected_hash) {
  auto bytes = base::read_whole_file(path);
  if (!bytes) {
    // Only this error means missing. The difference matters to the callers: missing can lead to
    // the import being withdrawn, while unreadable, for instance for lack of permission, keeps it
    // pending.
    if (bytes.error() == std::errc::no_such_file_or_directory) {
      return {FileCheck::Kind::missing, {}};
    }
    return {FileCheck::Kind::unreadable, bytes.error().message()};
  }
  // The hashes are compared as text, so the recorded one must be written the way sha256_hex writes
  // it, letter case included.
  const bool same = base::sha256_hex(*bytes) == expected_hash;
  return {same ? FileCheck::Kind::matches : FileCheck::Kind::differs, {}};
}

FragmentSearch find_verified_fragment(const fs::path& folder, std::string_view id,
                                      std::string_view expected_hash) {
  // A listing that fails counts as unreadable, not as no fragments, so the import is not withdrawn
  // because of it.
  auto fragments = list_fragments(folder, id);
  if (!fragments) {
    return {FragmentSearch::Kind::unreadable, {}, fragments.error().message()};
  }
  std::optional<std::string> unreadable;
  // An unreadable fragment does not end the search, as a later one may match. Fragments that
  // differ, cannot be read and match, in that order, give found; without the third the result is
  // unreadable, and with the first alone it is none.
  for (const fs::path& fragment : *fragments) {
    FileCheck check = verify_stored_file(fragment, expected_hash);
    if (check.kind == FileCheck::Kind::matches) {
      return {FragmentSearch::Kind::found, fragment, {}};
    }
    if (check.kind == FileCheck::Kind::unreadable) {
      unreadable = std::move(check.reason);
    }
  }
  if (unreadable) {
    return {FragmentSearch::Kind::unreadable, {}, std::move(*unreadable)};
  }
  return {FragmentSearch::Kind::none, {}, {}};
}

std::expected<ImportRecoveryReport, SourceError> recover_unfinished_imports(
    db::Pool& pool, const fs::path& data_dir) {
  // One connection, one statement at a time, no transaction: each settled row stays settled.
  auto connection = pool.acquire();
  if (!connection) {
    return std::unexpected(source_error(connection.error()));
  }
  sqlite3* const db = connection->get();
  auto rows = received_rows(db);
  if (!rows) {
    return std::unexpected(source_error(rows.error()));
  }
  ImportRecoveryReport report;
  for (const ReceivedRow& row : *rows) {
    // An error here ends the whole run; the rows after this one remain received, and the next run
    // selects them again.
    MIREVAST_TRY(settle_row(db, data_dir, row, report));
  }
  // Runs after the rows, since withdrawing an import can leave files that only now belong to no
  // row.
  MIREVAST_TRY(sweep_strays(db, originals_folder(data_dir), report));
  return report;
}

}  // namespace mirevast::documents
