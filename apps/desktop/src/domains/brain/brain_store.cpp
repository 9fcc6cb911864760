/*
 * Reads the figures for the domain brains from the local database with fixed SQL texts. Most
 * functions prepare their statement through db::account_statement, passing the scope and then the
 * remaining values in the order of the placeholders; the analysis query binds its own, as its
 * placeholders start with the instrument. Rows are then read by position for sums and counts, or
 * by column name for goals and analyses. A failure at any step is returned as a DbError and no
 * partial result is given.
 */
#include "domains/brain/brain_store.hpp"

#include "base/try.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"
#include "db/typed_columns.hpp"

namespace mirevast::brain {

namespace {

// Amounts are never added across currencies: payouts of 1050 and 250 in EUR and 900 in USD give
// the two rows EUR 1300 and USD 900. Both day bounds are inclusive.
constexpr std::string_view kPayoutSums =
    "SELECT currency, SUM(amount_cents) FROM payouts\n"
    "     WHERE organization_id = ? AND scope = ? AND occurred_on >= ? AND occurred_on <= ?\n"
    "     GROUP BY currency ORDER BY currency";

constexpr std::string_view kBankSums =
    "SELECT currency, SUM(amount_cents) FROM bank_transactions\n"
    "     WHERE organization_id = ? AND scope = ? AND direction = ?\n"
    "       AND occurred_on >= ? AND occurred_on <= ?\n"
    "     GROUP BY currency ORDER BY currency";

constexpr std::string_view kLeadCounts =
    "SELECT status, COUNT(*) FROM leads WHERE organization_id = ? AND scope = ?\n"
    "     GROUP BY status ORDER BY status";

// The day is compared with both ends of the period, so a goal from 2024-01-01 to 2024-01-31 still
// counts on the 31st. The id settles the order of goals that start on the same day, which keeps
// the list stable between calls.
constexpr std::string_view kActiveGoals =
    "SELECT goal_type, target_metric, target_value_cents, currency, period_end\n"
    "     FROM business_goals\n"
    "     WHERE organization_id = ? AND scope = ? AND period_start <= ? AND period_end >= ?\n"
    "     ORDER BY period_start DESC, id";

// The newest analysis is the one with the highest id; no date is compared. The join also demands
// equal scopes, so an analysis is not matched through a market request of another account.
constexpr std::string_view kLatestAnalysis =
    "SELECT ta.long_pressure_pct, ta.short_pressure_pct, ta.confidence_pct, ta.momentum,\n"
    "       ta.data_source_label\n"
    "     FROM trading_analyses ta\n"
    "     JOIN market_requests mr ON mr.id = ta.market_request_id AND mr.scope = ta.scope\n"
    "     WHERE mr.instrument = ? AND ta.organization_id = ? AND ta.scope = ?\n"
    "     ORDER BY ta.id DESC LIMIT 1";

// The columns are read by position, so both sum queries must select the currency first and the sum
// second.
std::expected<std::vector<CurrencySum>, db::DbError> currency_sums(db::Statement& stmt) {
  return db::read_rows(stmt, [](const db::Statement& row) {
    return CurrencySum{row.column_text(0), row.column_int64(1)};
  });
}

// A NULL becomes a decoding error that names the column. Without this check it could pass for a
// real reading of 0 percent.
std::expected<double, db::DbError> required_real(const db::TypedColumns& row,
                                                 std::string_view column) {
  MIREVAST_TRY(const std::optional<double> value, row.optional_real(column));
  if (!value) {
    return std::unexpected(db::column_decoding_error(column, "NULL where a number is required"));
  }
  return *value;
}

std::expected<ActiveGoal, db::DbError> read_goal(const db::TypedColumns& row) {
  // Fields are filled one after another, and the first that does not read ends the function with
  // its error, so a half-filled goal never gets out. A NULL is accepted for target_metric alone,
  // where it means a goal in money.
  ActiveGoal goal;
  MIREVAST_TRY(goal.goal_type, row.text("goal_type"));
  MIREVAST_TRY(goal.target_metric, row.optional_text("target_metric"));
  MIREVAST_TRY(goal.target_value_cents, row.integer("target_value_cents"));
  MIREVAST_TRY(goal.currency, row.text("currency"));
  MIREVAST_TRY(goal.period_end, row.text("period_end"));
  return goal;
}

std::expected<AnalysisReading, db::DbError> read_analysis(const db::TypedColumns& row) {
  AnalysisReading read;
  MIREVAST_TRY(read.long_pressure_pct, required_real(row, "long_pressure_pct"));
  MIREVAST_TRY(read.short_pressure_pct, required_real(row, "short_pressure_pct"));
  MIREVAST_TRY(read.confidence_pct, required_real(row, "confidence_pct"));
  MIREVAST_TRY(read.momentum, row.text("momentum"));
  MIREVAST_TRY(read.data_source_label, row.text("data_source_label"));
  return read;
}

// The first row, read whole, or none.
template <typename Read>
auto first_typed_row(db::Statement& stmt, Read read) -> std::expected<
    std::optional<typename decltype(read(std::declval<const db::TypedColumns&>()))::value_type>,
    db::DbError> {
  // The reader is set up on the statement before the step and takes its values after it, from the
  // row the step reached. One step is enough, since only the first row is wanted. No row is a
  // success with an empty optional, which callers must tell apart from an error.
  const db::TypedColumns row(stmt);
  MIREVAST_TRY(const bool found, stmt.step());
  if (!found) {
    return std::nullopt;
  }
  MIREVAST_TRY(auto record, read(row));
  return record;
}

}  // namespace

std::expected<std::vector<CurrencySum>, db::DbError> sum_payouts_by_currency(sqlite3* db,
                                                                             std::string_view scope,
                                                                             std::string_view from,
                                                                             std::string_view to) {
  MIREVAST_TRY(auto stmt, db::account_statement(db, kPayoutSums, scope, {from, to}));
  return currency_sums(stmt);
}

std::expected<std::vector<CurrencySum>, db::DbError> sum_bank_transactions_by_currency(
    sqlite3* db, std::string_view scope, std::string_view direction, std::string_view from,
    std::string_view to) {
  // The values follow the order of the placeholders after organisation and scope. All three are
  // texts, so a swapped pair would still compile and simply match the wrong rows.
  MIREVAST_TRY(auto stmt, db::account_statement(db, kBankSums, scope, {direction, from, to}));
  return currency_sums(stmt);
}

std::expected<std::vector<StatusCount>, db::DbError> count_leads_by_status(sqlite3* db,
                                                                           std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::account_statement(db, kLeadCounts, scope));
  return db::read_rows(stmt, [](const db::Statement& row) {
    return StatusCount{row.column_text(0), row.column_int64(1)};
  });
}

std::expected<std::vector<ActiveGoal>, db::DbError> load_active_goals(sqlite3* db,
                                                                      std::string_view scope,
                                                                      std::string_view day) {
  // The day is passed twice, once for the comparison with period_start and once for period_end.
  MIREVAST_TRY(auto stmt, db::account_statement(db, kActiveGoals, scope, {day, day}));
  return db::read_typed_rows(stmt, read_goal);
}

std::expected<std::optional<AnalysisReading>, db::DbError> latest_analysis_reading(
    sqlite3* db, std::string_view scope, std::string_view instrument) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kLatestAnalysis));
  // Bound by hand because this query asks for the instrument before the organisation and the
  // scope. The numbers count placeholders from 1 and have to change with the SQL text.
  stmt.bind_text(1, instrument).bind_int64(2, db::kDefaultOrganizationId).bind_text(3, scope);
  return first_typed_row(stmt, read_analysis);
}

}  // namespace mirevast::brain
