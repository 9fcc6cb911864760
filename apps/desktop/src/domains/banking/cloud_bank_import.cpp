#include "domains/banking/cloud_bank_import.hpp"

#include <fmt/format.h>

#include "base/try.hpp"
#include "cloud/organization.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/banking/banking_cloud.hpp"
#include "domains/banking/import_progress.hpp"
#include "domains/banking/statement_identity.hpp"
#include "domains/banking/statement_original.hpp"
#include "domains/banking/statement_reader.hpp"
#include "domains/banking/statement_rpc_row.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::banking {

namespace {

Json statement_rows_json(const std::vector<ParsedStatementRow>& rows,
                         const std::vector<TransactionCategoryRow>& categories) {
  const auto account = statement_account(rows);
  const std::vector<std::string> identities = booking_identities(rows, account);
  Json transactions = Json::array();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    transactions.push_back(statement_row_to_rpc_json(
        statement_row_to_rpc_row(rows[i], identities[i], categories, account)));
  }
  return transactions;
}

std::string audit_details(const ImportOutcomeRow& outcome) {
  return fmt::format(
      R"({{"rowCount":{},"inserted":{},"duplicatesSkipped":{},"provenDuplicates":{},)"
      R"("inferredDuplicates":{},"needsDecision":{},"accountStated":{},"alreadyImported":{}}})",
      outcome.row_count, outcome.inserted, outcome.duplicates_skipped, outcome.proven_duplicates,
      outcome.inferred_duplicates, outcome.needs_decision, outcome.account_stated,
      outcome.already_imported);
}

// The signed-in account's scope, for the audit entry; its organisation was looked up for the
// import a moment before, so this is answered from the lookup's cache.
std::string importing_scope(const CloudAccount& account) {
  const auto organization =
      cloud::resolve_cloud_organization(account.access_token, account.settings);
  return organization ? account::scope_for(*organization) : std::string(audit::kDeviceScope);
}

}  // namespace

std::expected<CloudBankImportSummary, BankingError> import_bank_statement_cloud(
    runtime::AppState& state, const CloudAccount& account,
    const std::filesystem::path& source_path) {
  ImportProgress progress(state.events, statement_file_name(source_path));
  MIREVAST_TRY(const KeptStatement kept, read_and_keep_statement(state, source_path, progress));
  const StatementFile& statement = kept.file;
  MIREVAST_TRY(const auto categories, from_result(fetch_cloud_transaction_categories(
                                          account.settings, account.access_token)));
  const std::size_t total = statement.rows.size();
  progress.report(ImportPhase::sending, 0, total);
  // The archive's own name for the original: a path of this computer means nothing there.
  MIREVAST_TRY(const ImportOutcomeRow outcome,
               from_result(create_banking_import(
                   account.settings, account.access_token,
                   {.original_filename = statement.original_filename,
                    .storage_path = kept.original.stored_path,
                    .format = statement.format,
                    .transactions = statement_rows_json(statement.rows, categories),
                    .fingerprint = statement_fingerprint(statement.rows,
                                                         statement_account(statement.rows))})));
  // The hosted import stands whatever happens here; a missing entry is logged, not reported.
  audit::audit_committed_write(*state.pool, importing_scope(account),
                               "bank_statement_imported_cloud", "bank_import", std::nullopt,
                               audit_details(outcome));
  progress.finish(ImportPhase::sending, total);
  read_statement_text(state, kept.original);
  return CloudBankImportSummary{outcome, latest_occurred_on(statement.rows)};
}

}  // namespace mirevast::banking
