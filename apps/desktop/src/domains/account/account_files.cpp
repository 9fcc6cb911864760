/*
 * Prepares an account's files for removal by writing notes on the caller's database connection,
 * and removes single managed files from disk. note_account_files deletes the document rows and
 * notes their originals, then notes invoices and statements unless business records are kept, and
 * last the exports. The paths of those file notes pass through managed_file_note, which yields
 * nothing for a path that does not resolve to a managed file. The first database error ends the
 * sequence and is returned; what ran before it is left to the caller's transaction.
 * remove_account_file works on the disk alone and touches no rows.
 */
#include "domains/account/account_files.hpp"

#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "db/managed_file.hpp"
#include "db/row_reader.hpp"
#include "db/search_words.hpp"
#include "db/statement.hpp"
#include "domains/account/account_folder.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::account {

namespace {

namespace fs = std::filesystem;

// The conflict key leaves out account_scope: a file noted a second time, even for another scope,
// keeps its first note and that note's scope.
constexpr std::string_view kNoteFile =
    "INSERT INTO pending_file_removals (account_scope, managed_dir, path) VALUES (?, ?, ?)\n"
    "ON CONFLICT(managed_dir, path) DO NOTHING";
// A source's original is noted under its source id with the stored path unchanged, unlike the
// files in pending_file_removals, whose paths are resolved first.
constexpr std::string_view kNoteSource =
    "INSERT INTO pending_source_deletions (source_id, account_scope, stored_path) VALUES (?, ?, "
    "?)\nON CONFLICT(source_id) DO NOTHING";
// With ?2 = 0 the OR holds for every row, so all sources of the scope are chosen; with 1, those a
// bank import of the same scope refers to are left out. The IS NOT NULL is needed because a single
// NULL in the NOT IN list would keep the test from ever being true, and no source would be chosen
// at all.
constexpr std::string_view kAccountSources =
    "SELECT id, stored_path FROM sources WHERE account_scope = ?1 AND (?2 = 0 OR id NOT IN "
    "(SELECT source_id FROM bank_imports WHERE scope = ?1 AND source_id IS NOT NULL))";
// Run in this order: the rows that refer to a source go first and the source itself last. Each
// statement takes the source id as its one placeholder, which is what run_with_text binds.
constexpr std::string_view kSourceRowDeletes[] = {
    "DELETE FROM source_passages WHERE source_id = ?",
    "DELETE FROM source_origins WHERE source_id = ?",
    "DELETE FROM sources WHERE id = ?",
};

// UTF-8 names of the entries of the data folder's "exports"; none when it cannot be listed.
std::vector<std::string> export_names(const fs::path& data_dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // Given an error_code, the iterator reports a missing folder through ec instead of throwing, and
  // the loop below is then skipped.
  fs::directory_iterator entries(data_dir / runtime::kExportsFolder, ec);
  for (; !ec && entries != fs::directory_iterator(); entries.increment(ec)) {
    std::string name = entries->path().filename().string();
    // Names that are not UTF-8 are passed over here because they go on to be stored as database
    // text; managed_file_note refuses them for the same reason.
    if (base::is_valid_utf8(name)) {
      names.push_back(std::move(name));
    }
  }
  return names;
}

std::expected<void, db::DbError> run_with_text(sqlite3* db, std::string_view sql,
                                               std::string_view value) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, sql));
  stmt.bind_text(1, value);
  return stmt.run();
}

// Every value of the query's first column, the scope bound to its one placeholder.
std::expected<std::vector<std::optional<std::string>>, db::DbError> column_values(
    sqlite3* db, std::string_view sql, std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, sql));
  stmt.bind_text(1, scope);
  return db::read_rows(stmt, [](const db::Statement& row) { return row.column_optional_text(0); });
}

// Nothing to note counts as success, so callers can offer paths that may be null-checked but
// stale, or merely derived, without testing for the file first.
std::expected<void, db::DbError> note_if_managed(sqlite3* db, const fs::path& data_dir,
                                                 std::string_view scope,
                                                 std::string_view managed_dir,
                                                 std::string_view stored_path) {
  auto note = managed_file_note(data_dir, managed_dir, stored_path);
  if (!note) {
    return {};
  }
  return note_file_removal(db, scope, managed_dir, *note);
}

struct AccountSource {
  std::string id;
  std::string stored_path;
};

std::expected<std::vector<AccountSource>, db::DbError> account_sources(sqlite3* db,
                                                                       std::string_view scope,
                                                                       bool keep_business_records) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kAccountSources));
  // ?1 stands twice in the query but is bound once; the flag becomes 1 or 0 to match the ?2 = 0
  // test.
  stmt.bind_text(1, scope).bind_int64(2, keep_business_records ? 1 : 0);
  return db::read_rows(stmt, [](const db::Statement& row) {
    return AccountSource{row.column_text(0), row.column_text(1)};
  });
}

// The note comes before the rows, so the original is never left without either.
std::expected<void, db::DbError> delete_source(sqlite3* db, std::string_view scope,
                                               const AccountSource& source) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kNoteSource));
  stmt.bind_text(1, source.id).bind_text(2, scope).bind_text(3, source.stored_path);
  if (auto noted = stmt.run(); !noted) {
    return noted;
  }
  for (std::string_view sql : kSourceRowDeletes) {
    if (auto deleted = run_with_text(db, sql, source.id); !deleted) {
      return deleted;
    }
  }
  return {};
}

std::expected<void, db::DbError> delete_sources(sqlite3* db, std::string_view scope,
                                                bool keep_business_records) {
  MIREVAST_TRY(auto sources, account_sources(db, scope, keep_business_records));
  // The list was read in full beforehand, so the deletes below do not change the table under a
  // running query.
  for (const AccountSource& source : sources) {
    if (auto deleted = delete_source(db, scope, source); !deleted) {
      return deleted;
    }
  }
  // Runs once after the last source, also when there was none, and its outcome is the outcome of
  // the whole step.
  return db::count_due_search_words(db);
}

std::expected<void, db::DbError> note_invoice_files(sqlite3* db, const fs::path& data_dir,
                                                    std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db, "SELECT id, pdf_path FROM invoices WHERE scope = ?"));
  stmt.bind_text(1, scope);
  auto invoices = db::read_rows(stmt, [](const db::Statement& row) {
    return std::pair(row.column_int64(0), row.column_optional_text(1));
  });
  if (!invoices) {
    return std::unexpected(invoices.error());
  }
  // pdf_path is null for an invoice without a stored PDF, but the XML file is tried either way.
  for (const auto& [id, pdf_path] : *invoices) {
    if (pdf_path) {
      if (auto noted = note_if_managed(db, data_dir, scope, runtime::kInvoicesFolder, *pdf_path);
          !noted) {
        return noted;
      }
    }
    // The XML file's path is not read from the row but built from the invoice id: id 42 gives
    // "42.xrechnung.xml" in the invoices folder. If no such file exists, note_if_managed drops it.
    // Whatever names these files must keep to the same pattern.
    std::string xml = fmt::format("{}/{}.xrechnung.xml", runtime::kInvoicesFolder, id);
    if (auto noted = note_if_managed(db, data_dir, scope, runtime::kInvoicesFolder, xml); !noted) {
      return noted;
    }
  }
  return {};
}

std::expected<void, db::DbError> note_statement_files(sqlite3* db, const fs::path& data_dir,
                                                      std::string_view scope) {
  MIREVAST_TRY(auto paths,
               column_values(db, "SELECT storage_path FROM bank_imports WHERE scope = ?", scope));
  for (const auto& path : paths) {
    if (!path) {
      continue;
    }
    if (auto noted = note_if_managed(db, data_dir, scope, runtime::kBankImportsFolder, *path);
        !noted) {
      return noted;
    }
  }
  return {};
}

std::expected<void, db::DbError> note_exports(sqlite3* db, const fs::path& data_dir,
                                              std::string_view scope) {
  // Exports are not looked up in a table; the file name alone tells whose they are. The prefix
  // ends in "-", so it matches the whole account folder name and not just the beginning of a
  // longer one.
  const std::string prefix = account_export_prefix(scope);
  for (const std::string& name : export_names(data_dir)) {
    if (!name.starts_with(prefix)) {
      continue;
    }
    // export_names returns bare file names, so the folder is put in front again to give the form a
    // stored path has.
    const std::string stored = fmt::format("{}/{}", runtime::kExportsFolder, name);
    if (auto noted = note_if_managed(db, data_dir, scope, runtime::kExportsFolder, stored);
        !noted) {
      return noted;
    }
  }
  return {};
}

}  // namespace

std::expected<void, std::string> remove_account_file(const fs::path& data_dir,
                                                     std::string_view managed_dir,
                                                     std::string_view stored_path) {
  // Checked before the path is resolved, so a folder name outside the managed set ends here
  // whatever the path says.
  if (!runtime::is_managed_folder(managed_dir)) {
    return std::unexpected("„" + std::string(managed_dir) + "“ ist kein verwalteter Ordner");
  }
  db::ManagedFileOutcome checked = db::resolve_managed_file(data_dir, managed_dir, stored_path);
  if (auto* refusal = std::get_if<db::ManagedFileRefused>(&checked)) {
    return std::unexpected(refusal->reason);
  }
  // The outcome is neither a refusal nor a path when there is no file to remove, which counts as
  // done.
  const auto* path = std::get_if<fs::path>(&checked);
  if (path == nullptr) {
    return {};
  }
  std::error_code ec;
  fs::remove(*path, ec);
  // A file that disappears between the check and the removal is still a success, so a repeated
  // attempt does not fail on work already finished.
  if (ec && ec != std::errc::no_such_file_or_directory) {
    return std::unexpected(ec.message());
  }
  return {};
}

std::optional<std::string> managed_file_note(const fs::path& data_dir, std::string_view managed_dir,
                                             std::string_view stored_path) {
  // A refused path and a missing file both give no note here, whereas remove_account_file reports
  // the refusal.
  db::ManagedFileOutcome checked = db::resolve_managed_file(data_dir, managed_dir, stored_path);
  const auto* path = std::get_if<fs::path>(&checked);
  if (path == nullptr) {
    return std::nullopt;
  }
  // Only the file name of the resolved path is kept, so different stored spellings of one file
  // give the same note and meet the conflict rule of kNoteFile. A path resolved to ".../a.pdf"
  // becomes the managed folder's name followed by "/a.pdf".
  std::string name = path->filename().string();
  if (!base::is_valid_utf8(name)) {
    return std::nullopt;
  }
  return std::string(managed_dir) + "/" + name;
}

// note_path is stored as given, without a check; callers pass the form that managed_file_note
// returns.
std::expected<void, db::DbError> note_file_removal(sqlite3* db, std::string_view scope,
                                                   std::string_view managed_dir,
                                                   std::string_view note_path) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kNoteFile));
  stmt.bind_text(1, scope).bind_text(2, managed_dir).bind_text(3, note_path);
  return stmt.run();
}

// Call this while the account's invoices and bank_imports rows still exist: the file paths are
// read from them, and kAccountSources needs bank_imports to tell which sources to keep.
std::expected<void, db::DbError> note_account_files(sqlite3* db, const fs::path& data_dir,
                                                    std::string_view scope,
                                                    bool keep_business_records) {
  if (auto deleted = delete_sources(db, scope, keep_business_records); !deleted) {
    return deleted;
  }
  if (!keep_business_records) {
    if (auto noted = note_invoice_files(db, data_dir, scope); !noted) {
      return noted;
    }
    if (auto noted = note_statement_files(db, data_dir, scope); !noted) {
      return noted;
    }
  }
  // Exports are noted even when business records are kept.
  return note_exports(db, data_dir, scope);
}

std::uint64_t count_unattributed_exports(const fs::path& data_dir) {
  std::uint64_t count = 0;
  for (const std::string& name : export_names(data_dir)) {
    // The two literals repeat what account_folder_name produces, "lokal" and "konto-", and must
    // change with it. "mirevast-export-alt.zip" is counted; "mirevast-export-lokal-1.zip" is not,
    // as it names its account.
    if (name.starts_with(kExportPrefix) && !name.starts_with("mirevast-export-lokal-") &&
        !name.starts_with("mirevast-export-konto-")) {
      ++count;
    }
  }
  return count;
}

}  // namespace mirevast::account
