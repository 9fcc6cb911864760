/*
 * Deletes one account's local data in two stages: delete_rows notes the account's files and
 * removes its rows inside one immediate transaction, then finish_pending_removals deals with the
 * files after the commit. The order matters, since a rolled-back deletion must not find its files
 * already gone. Whatever stays behind goes into the report.
 */
#include "domains/account/account_deletion.hpp"

#include <system_error>

#include <fmt/format.h>

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/pool.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"
#include "domains/account/account_files.hpp"
#include "domains/account/account_folder.hpp"
#include "domains/account/pending_removals.hpp"

namespace mirevast::account {

namespace {

namespace fs = std::filesystem;

// The tables whose rows go by their condition; a document's rows go with its original.
std::vector<db::TableDeclaration> walked_tables(std::span<const db::TableDeclaration> tables,
                                                bool keep_business_records) {
  std::vector<db::TableDeclaration> walked;
  for (const db::TableDeclaration& table : tables) {
    // Tables marked with_originals or kept are skipped in both modes; keeping the business records
    // narrows the walk to by_condition alone.
    if (table.deletion == db::Deletion::by_condition ||
        (table.deletion == db::Deletion::business_record && !keep_business_records)) {
      walked.push_back(table);
    }
  }
  return walked;
}

std::expected<void, db::DbError> delete_rows(sqlite3* db,
                                             std::span<const db::TableDeclaration> tables,
                                             const fs::path& data_dir, std::string_view scope,
                                             bool keep_business_records) {
  // The files are noted before any row goes, while the rows can still be read; a failure here
  // stops the deletion with the rows in place.
  if (auto noted = account::note_account_files(db, data_dir, scope, keep_business_records);
      !noted) {
    return noted;
  }
  MIREVAST_TRY(const auto ordered,
               db::referencing_first(db, walked_tables(tables, keep_business_records)));
  for (const db::TableDeclaration& table : ordered) {
    // A table name cannot be bound, so it and the condition are spliced in from the declaration:
    // "scope = ?" gives DELETE FROM t WHERE scope = ?. Only the scope is a bound value.
    MIREVAST_TRY(auto stmt, db::Statement::prepare(db, fmt::format("DELETE FROM {} WHERE {}",
                                                                   table.table, table.text)));
    stmt.bind_text(1, scope);
    if (auto deleted = stmt.run(); !deleted) {
      return deleted;
    }
  }
  return {};
}

// A missing or unreadable folder counts as holding nothing; the error code keeps the iterator's
// constructor from throwing.
bool holds_entries(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator entries(folder, ec);
  return !ec && entries != fs::directory_iterator();
}

std::vector<std::string> remaining_notes(const fs::path& data_dir, std::string_view scope) {
  std::vector<std::string> remaining;
  if (holds_entries(account::account_projects_dir(data_dir, scope))) {
    remaining.push_back("Programmierprojekte im Ordner „projekte/" +
                        account::account_folder_name(scope) +
                        "“ — eigene Dateien, werden nicht automatisch gelöscht");
  }
  // Counted without regard to the scope, so these files appear in the report of whichever account
  // is deleted.
  if (std::uint64_t old_exports = count_unattributed_exports(data_dir); old_exports > 0) {
    remaining.push_back(fmt::format(
        "{} ältere Export-Datei(en) im Ordner „exports“ ohne Kontozuordnung — nicht gelöscht, "
        "weil nicht belegbar ist, von welchem Konto sie stammen",
        old_exports));
  }
  return remaining;
}

}  // namespace

Json account_deletion_report_json(const AccountDeletionReport& report) {
  return Json{{"complete", report.complete},
              {"keptBusinessRecords", report.kept_business_records},
              {"filesRemoved", report.files_removed},
              {"filesOutstanding", report.files_outstanding},
              {"remaining", report.remaining}};
}

std::expected<AccountDeletionReport, db::DbError> delete_account_data(
    db::Pool& pool, std::span<const db::TableDeclaration> tables, const fs::path& data_dir,
    std::string_view scope, bool keep_business_records) {
  {
    // The block ends this connection's hold before the pool is used again below.
    MIREVAST_TRY(auto connection, pool.acquire());
    auto deleted = db::in_immediate_transaction(connection.get(), [&] {
      return delete_rows(connection.get(), tables, data_dir, scope, keep_business_records);
    });
    if (!deleted) {
      return std::unexpected(deleted.error());
    }
  }
  // The rows are already deleted here: an error is returned without a report, yet brings none of
  // them back.
  MIREVAST_TRY(auto finished, account::finish_pending_removals(pool, data_dir, scope));
  AccountDeletionReport report;
  report.kept_business_records = keep_business_records;
  report.files_removed = finished.removed;
  report.files_outstanding = std::move(finished.outstanding);
  report.remaining = remaining_notes(data_dir, scope);
  // One old export without owner is enough for false, even if no file is outstanding.
  report.complete = report.files_outstanding.empty() && report.remaining.empty();
  return report;
}

}  // namespace mirevast::account
