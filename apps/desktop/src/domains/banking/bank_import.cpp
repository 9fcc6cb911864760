/*
 * Turns one statement file into an import row and its bookings and answers how many were new. The
 * order is: refuse if local writes are blocked, read and keep the file, resolve the write scope,
 * take a connection, look up the categories, then store in one transaction. Categories and
 * occurrence numbers are vectors parallel to the parsed rows, so one index means the same booking
 * in each. The audit entry, the final progress report and the reading of the statement's text
 * follow the commit.
 */
#include "domains/banking/bank_import.hpp"

#include <fmt/format.h>

#include <map>
#include <tuple>

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/account/local_write_block.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/banking/bank_category.hpp"
#include "domains/banking/banking_store.hpp"
#include "domains/banking/import_progress.hpp"
#include "domains/banking/statement/statement_original.hpp"
#include "domains/banking/statement/statement_reader.hpp"
#include "logging/correlation.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::banking {

namespace {

constexpr std::string_view kTarget = "mirevast::banking";

struct RowCategory {
  // An empty id travels on to the booking as it is; the confidence is kept either way.
  std::optional<std::int64_t> id;
  std::int64_t confidence_pct = 0;
};

// Every row's suggestion, looked up once per category name.
std::expected<std::vector<RowCategory>, BankingError> row_categories(
    sqlite3* db, const std::vector<ParsedStatementRow>& rows) {
  // The keys are views of the suggestions' names, which point at string literals and stay valid
  // after each suggestion is gone. An empty id is remembered too, so a name without a category is
  // not looked up again.
  std::map<std::string_view, std::optional<std::int64_t>> ids;
  std::vector<RowCategory> categories;
  categories.reserve(rows.size());
  for (const ParsedStatementRow& row : rows) {
    const CategorySuggestion suggestion = suggest_bank_category(row.description);
    auto known = ids.find(suggestion.name);
    if (known == ids.end()) {
      MIREVAST_TRY(const auto id, from_result(category_id_named(db, suggestion.name)));
      known = ids.emplace(suggestion.name, id).first;
    }
    categories.push_back({known->second, suggestion.confidence_pct});
  }
  return categories;
}

// 1 for the first of identical bookings in the file, 2 for the second, …
std::vector<std::int64_t> occurrences(const std::vector<ParsedStatementRow>& rows) {
  // The keys borrow the rows' texts and must not outlive them. Direction is part of the key, so
  // 500 cents in and 500 cents out on one day with one text are different bookings.
  std::map<std::tuple<std::string_view, std::string_view, std::int64_t, bool>, std::int64_t> seen;
  std::vector<std::int64_t> numbers;
  numbers.reserve(rows.size());
  for (const ParsedStatementRow& row : rows) {
    // An unseen key starts at 0 and is raised before it is stored: rows A, B, A get 1, 1, 2. The
    // same file read again gives the same numbers, so a repeated booking keeps its occurrence.
    numbers.push_back(++seen[{row.occurred_on, row.description, row.amount_cents, row.outgoing}]);
  }
  return numbers;
}

struct Stored {
  BankImportRecord import;
  std::int64_t inserted = 0;
};

// The import's bookings; how many were new.
std::expected<std::int64_t, db::DbError> insert_bookings(
    sqlite3* db, std::int64_t import_id, const std::vector<ParsedStatementRow>& rows,
    std::string_view scope, const std::vector<RowCategory>& categories, ImportProgress& progress) {
  // These numbers count within this statement, not against what the account holds; that comparison
  // is left to the inserter.
  const auto numbers = occurrences(rows);
  // Prepared once and reused for each row of the loop.
  MIREVAST_TRY(auto inserter, TransactionInserter::prepare(db));
  std::int64_t inserted_count = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ParsedStatementRow& row = rows[i];
    MIREVAST_TRY(const bool inserted,
                 inserter.insert({.bank_import_id = import_id,
                                  .occurred_on = row.occurred_on,
                                  .description = row.description,
                                  .amount_cents = row.amount_cents,
                                  .outgoing = row.outgoing,
                                  .category_id = categories[i].id,
                                  .category_confidence_pct = categories[i].confidence_pct,
                                  .scope = scope,
                                  .occurrence = numbers[i]}));
    // A booking the account already holds comes back as false, not as an error, so the loop goes
    // on.
    inserted_count += inserted ? 1 : 0;
    // Counts rows handled, skipped ones included, so the last report reaches the total.
    progress.report(ImportPhase::saving, i + 1, rows.size());
  }
  return inserted_count;
}

// The import row and its bookings, whole or not at all.
std::expected<Stored, db::DbError> store_import(sqlite3* db, const StatementFile& statement,
                                                const StatementOriginal& original,
                                                std::string_view scope,
                                                const std::vector<RowCategory>& categories,
                                                ImportProgress& progress) {
  // Filled from inside the callback, which itself returns no value, and handed out only when the
  // transaction succeeded.
  Stored stored;
  // Counts parsed rows, duplicates included: ten rows of which three are already held are stored
  // as a row count of 10 with 7 inserted.
  const std::size_t total = statement.rows.size();
  auto written = db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(const std::int64_t id,
                 insert_bank_import(db, {.original_filename = statement.original_filename,
                                         .storage_path = original.full_path,
                                         .format = statement.format,
                                         .row_count = static_cast<std::int64_t>(total),
                                         .source_id = original.source_id,
                                         .scope = scope}));
    MIREVAST_TRY(stored.import, get_bank_import(db, id));
    // Checked before the first booking is written. Returning the error from the callback abandons
    // the transaction, and the import row goes with it.
    MIREVAST_TRY(const bool owned, import_in_scope(db, id, scope));
    if (!owned) {
      return std::unexpected(db::row_not_found_error());
    }
    MIREVAST_TRY(stored.inserted,
                 insert_bookings(db, id, statement.rows, scope, categories, progress));
    return {};
  });
  if (!written) {
    return std::unexpected(std::move(written.error()));
  }
  return stored;
}

}  // namespace

std::expected<BankImportSummary, BankingError> import_bank_statement(
    runtime::AppState& state, const std::filesystem::path& source_path) {
  const auto flow = logging::start_correlation_flow(logging::CorrelationFlow::banking_import);
  // Must be a named object: it lasts to the end of the function, so the steps below run inside the
  // flow's span.
  const logging::SpanScope entered(flow.span);
  logging::info(kTarget, "bank statement import started",
                {{"correlation_id", flow.id.to_string()}});
  // Has to come before read_and_keep_statement, or a refused import would leave an archived
  // original behind.
  if (auto blocked =
          account::block_local_business_write(state.pool, "banking", state.runtime_mode)) {
    return std::unexpected(banking_error(std::move(*blocked)));
  }
  ImportProgress progress(state, statement_file_name(source_path));
  MIREVAST_TRY(const KeptStatement kept, read_and_keep_statement(state, source_path, progress));
  const StatementFile& statement = kept.file;
  MIREVAST_TRY(const std::string scope, from_result(account::require_write_scope(state)));
  // Taken after the file is read, so no pooled connection is held during parsing. The raw handle
  // below is valid only while this object lives.
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  sqlite3* const db = connection.get();
  // Looked up before the transaction begins, because an immediate transaction holds SQLite's write
  // lock from its start.
  MIREVAST_TRY(const auto categories, row_categories(db, statement.rows));
  progress.report(ImportPhase::saving, 0, statement.rows.size());
  MIREVAST_TRY(const Stored stored, from_result(store_import(db, statement, kept.original, scope,
                                                             categories, progress)));
  const auto parsed = static_cast<std::int64_t>(statement.rows.size());
  // 12 parsed and 9 inserted leave 3 duplicates.
  const std::int64_t duplicates = parsed - stored.inserted;
  // The import stands whatever happens here; a missing entry is logged, not reported.
  audit::audit_committed_write(
      db, scope, "bank_statement_imported", "bank_import", stored.import.id,
      fmt::format(R"({{"rowCount":{},"inserted":{},"duplicatesSkipped":{}}})", parsed,
                  stored.inserted, duplicates));
  progress.finish(ImportPhase::saving, statement.rows.size());
  // Runs after the commit, and its outcome is not part of the summary.
  read_statement_text(state, kept.original);
  return BankImportSummary{.import = stored.import,
                           .parsed_count = parsed,
                           .inserted_count = stored.inserted,
                           .duplicate_count = duplicates,
                           .latest_occurred_on = latest_occurred_on(statement.rows)};
}

}  // namespace mirevast::banking
