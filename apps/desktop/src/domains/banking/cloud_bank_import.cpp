/*
 * Runs one hosted statement import: reads and keeps the file, fetches the categories, sends the
 * pages, then records the result. A failure in any of these steps up to the sending returns at
 * once, so the audit entry and the reading of the original's text follow only a completed send.
 * The progress object spans the whole run, the unfinished note only the sending and what comes
 * after.
 */
#include "domains/banking/cloud_bank_import.hpp"

#include <fmt/format.h>

#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/banking/banking_cloud.hpp"
#include "domains/banking/import_progress.hpp"
#include "domains/banking/statement/statement_original.hpp"
#include "domains/banking/statement/statement_pages.hpp"
#include "domains/banking/statement/statement_reader.hpp"
#include "domains/banking/unfinished_cloud_imports.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::banking {

namespace {

// Doubled braces are literal ones to fmt. The values go in by position and unquoted, so the
// arguments must keep the order of the keys.
std::string audit_details(const ImportOutcomeRow& outcome) {
  return fmt::format(
      R"({{"rowCount":{},"inserted":{},"duplicatesSkipped":{},"provenDuplicates":{},)"
      R"("inferredDuplicates":{},"needsDecision":{},"accountStated":{},"alreadyImported":{}}})",
      outcome.row_count, outcome.inserted, outcome.duplicates_skipped, outcome.proven_duplicates,
      outcome.inferred_duplicates, outcome.needs_decision, outcome.account_stated,
      outcome.already_imported);
}

}  // namespace

std::expected<CloudBankImportSummary, BankingError> import_bank_statement_cloud(
    runtime::AppState& state, const CloudAccount& account,
    const std::filesystem::path& source_path) {
  // Created first so that its destructor takes the import off the running list on every return,
  // early ones included.
  ImportProgress progress(state, statement_file_name(source_path));
  MIREVAST_TRY(const KeptStatement kept, read_and_keep_statement(state, source_path, progress));
  const StatementFile& statement = kept.file;
  MIREVAST_TRY(const auto categories, from_result(fetch_cloud_transaction_categories(
                                          account.settings, account.access_token)));
  const std::size_t total = statement.rows.size();
  progress.report(ImportPhase::sending, 0, total);
  const std::string scope = cloud_import_scope(account);
  // The callback below holds this by reference and calls it during the send, so it has to outlive
  // that call.
  UnfinishedImport unfinished(state, scope);
  // The archive's own name for the original: a path of this computer means nothing there.
  MIREVAST_TRY(
      const ImportOutcomeRow outcome,
      from_result(send_statement_in_pages(
          account.settings, account.access_token,
          {.file = statement,
           .storage_path = kept.original.stored_path,
           .categories = categories,
           .before_later_pages = [&](std::string_view id) { unfinished.begin_later_pages(id); }},
          progress)));
  // Whole now, also one an earlier run cut off.
  unfinished.finished(outcome.import_id);
  // The hosted import stands whatever happens here; a missing entry is logged, not reported.
  audit::audit_committed_write(*state.pool, scope, "bank_statement_imported_cloud", "bank_import",
                               std::nullopt, audit_details(outcome));
  progress.finish(ImportPhase::sending, total);
  read_statement_text(state, kept.original);
  // The latest day comes from the file's own rows, so it is given even when the backend inserted
  // none of them.
  return CloudBankImportSummary{outcome, latest_occurred_on(statement.rows)};
}

}  // namespace mirevast::banking
