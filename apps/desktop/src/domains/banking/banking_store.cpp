/*
 * Reads and writes the local banking tables: imports, bookings, categories and the list of cloud
 * imports not yet finished. Bookings and imports are listed for one organisation and one account
 * scope, while categories belong to the organisation alone. The range queries share one condition,
 * so a page, its total and the full list pick the same bookings. An import is stored first,
 * because its bookings carry the id that insert_bank_import returns; a TransactionInserter then
 * adds them one by one. Database errors go back to the caller as DbError.
 */
#include "domains/banking/banking_store.hpp"

#include <array>

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/json_rows.hpp"
#include "db/list_window_sql.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"

namespace mirevast::banking {

namespace {

constexpr std::string_view kLoadImports =
    "SELECT * FROM bank_imports WHERE organization_id = ? AND scope = ? ORDER BY imported_at DESC";
// The id orders the bookings of one day, so that a page neither repeats nor skips one; an index
// of that order serves it (migration 77).
constexpr std::string_view kInRange =
    " FROM bank_transactions\n"
    "         WHERE organization_id = ? AND scope = ? AND occurred_on >= ? AND occurred_on <= ?";
constexpr std::string_view kInDayOrder = "\n         ORDER BY occurred_on ASC, id ASC";
// Noting the same import again succeeds and leaves one row. The conflict clause needs a unique
// index or primary key over exactly scope and import_id; SQLite refuses to prepare the statement
// without one.
constexpr std::string_view kNoteUnfinished =
    "INSERT INTO unfinished_cloud_bank_imports (scope, import_id) VALUES (?, ?)\n"
    "         ON CONFLICT (scope, import_id) DO NOTHING";
constexpr std::string_view kForgetUnfinished =
    "DELETE FROM unfinished_cloud_bank_imports WHERE scope = ? AND import_id = ?";
constexpr std::string_view kUnfinishedIds =
    "SELECT import_id FROM unfinished_cloud_bank_imports WHERE scope = ?";

// The members of bank_transaction_json in its order.
constexpr std::array<db::JsonMember, 11> kTransactionMembers = {{
    {"id", "id", db::Stored::integer},
    {"organizationId", "organization_id", db::Stored::integer},
    {"bankImportId", "bank_import_id", db::Stored::integer},
    {"occurredOn", "occurred_on", db::Stored::text},
    {"description", "description", db::Stored::text},
    {"amountCents", "amount_cents", db::Stored::integer},
    {"currency", "currency", db::Stored::text},
    {"direction", "direction", db::Stored::text},
    {"categoryId", "category_id", db::Stored::optional_integer},
    {"categoryConfidencePct", "category_confidence_pct", db::Stored::optional_integer},
    {"createdAt", "created_at", db::Stored::text},
}};

// Built on the first call and shared from then on; C++ makes the initialisation of a local static
// happen once even when several threads arrive together.
const db::RowObjects& transaction_objects() {
  static const db::RowObjects objects(kTransactionMembers);
  return objects;
}

// A statement of kInRange with `head` before it and `tail` after it, bound to the range.
std::expected<db::Statement, db::DbError> range_statement(sqlite3* db, std::string_view head,
                                                          std::string_view tail,
                                                          std::string_view scope,
                                                          std::string_view from,
                                                          std::string_view to) {
  // Head and tail become part of the SQL, so they are for fixed fragments; scope and days are
  // bound as values. Both ends count: from 2024-01-01 to 2024-01-31 takes in bookings of either
  // day. The days are compared as text, which follows the calendar only when they are written as
  // YYYY-MM-DD.
  return db::account_statement(db, std::string(head) + std::string(kInRange) + std::string(tail),
                               scope, {from, to});
}
constexpr std::string_view kSumTransactionsInRange =
    "SELECT SUM(amount_cents) FROM bank_transactions\n"
    "         WHERE organization_id = ? AND scope = ? AND direction = ? AND occurred_on >= ? AND "
    "occurred_on <= ?";
// A category chosen this way gets a confidence of 100. The EXISTS test lets the update through
// only if the category belongs to the booking's own organisation; otherwise no row changes and no
// error is raised.
constexpr std::string_view kUpdateCategory =
    "UPDATE bank_transactions SET category_id = ?, category_confidence_pct = 100\n"
    "         WHERE id = ? AND scope = ?\n"
    "           AND EXISTS (SELECT 1 FROM transaction_categories c\n"
    "                       WHERE c.id = ? AND c.organization_id = "
    "bank_transactions.organization_id)";
// Categories have no scope in their condition: every account of the organisation sees the same
// list.
constexpr std::string_view kLoadCategories =
    "SELECT * FROM transaction_categories WHERE organization_id = ? ORDER BY name ASC";
constexpr std::string_view kCategoryNamed =
    "SELECT * FROM transaction_categories WHERE organization_id = ? AND name = ?";
constexpr std::string_view kInsertImport =
    "INSERT INTO bank_imports (organization_id, original_filename, storage_path, format, "
    "row_count, source_id, scope)\n         VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING id";
constexpr std::string_view kGetImport = "SELECT * FROM bank_imports WHERE id = ?";
constexpr std::string_view kImportInScope =
    "SELECT EXISTS(SELECT 1 FROM bank_imports WHERE id = ? AND scope = ?)";
// A booking the account holds already (the same occurrence) is skipped without an error.
constexpr std::string_view kInsertTransaction =
    "INSERT OR IGNORE INTO bank_transactions\n"
    "            (organization_id, bank_import_id, occurred_on, description, amount_cents, "
    "direction, category_id, category_confidence_pct, scope, occurrence)\n"
    "         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

}  // namespace

std::expected<std::vector<BankImportRecord>, db::DbError> load_bank_imports(
    sqlite3* db, std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::account_statement(db, kLoadImports, scope));
  return db::read_typed_rows(stmt, read_bank_import_row);
}

std::expected<std::vector<BankTransactionRecord>, db::DbError> load_bank_transactions_in_range(
    sqlite3* db, std::string_view scope, std::string_view from, std::string_view to) {
  MIREVAST_TRY(auto stmt, range_statement(db, "SELECT *", kInDayOrder, scope, from, to));
  return db::read_typed_rows(stmt, read_bank_transaction_row);
}

// Writes the JSON text directly from the rows, without a record for each booking in between.
// Without a window the whole range is returned.
std::expected<std::string, db::DbError> bank_transactions_json_text(
    sqlite3* db, std::string_view scope, std::string_view from, std::string_view to,
    const std::optional<base::ListWindow>& window) {
  const std::string head = "SELECT " + transaction_objects().columns();
  std::string tail(kInDayOrder);
  if (window) {
    tail += db::kWindowClause;
  }
  MIREVAST_TRY(auto stmt, range_statement(db, head, tail, scope, from, to));
  if (window) {
    // Places 1 to 4 are taken by organisation, scope, from and to, so the window starts at 5. A
    // further placeholder in kInRange would move this number. The binding depends on the same
    // condition as the clause, since without the clause these places do not exist.
    db::bind_window(stmt, 5, *window);
  }
  return transaction_objects().array_of(stmt);
}

std::expected<std::int64_t, db::DbError> count_bank_transactions_in_range(sqlite3* db,
                                                                          std::string_view scope,
                                                                          std::string_view from,
                                                                          std::string_view to) {
  MIREVAST_TRY(auto stmt, range_statement(db, "SELECT count(*)", "", scope, from, to));
  return db::counted_rows(stmt);
}

// Items and total are read in one transaction, so both see the same state of the database.
// Otherwise an import committed between the two queries could give a total that does not fit the
// page. With 120 bookings in the range and a window of 50, items holds up to 50 and total is 120.
std::expected<base::ListPageText, db::DbError> bank_transactions_page_text(
    sqlite3* db, std::string_view scope, std::string_view from, std::string_view to,
    const base::ListWindow& window) {
  base::ListPageText page;
  MIREVAST_TRY(db::in_read_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(page.items, bank_transactions_json_text(db, scope, from, to, window));
    MIREVAST_TRY(page.total, count_bank_transactions_in_range(db, scope, from, to));
    return {};
  }));
  return page;
}

// Direction must be spelled as TransactionInserter stores it, "income" or "expense"; another word
// matches nothing and gives 0. Two matching bookings of 1250 and 800 cents give 2050.
std::expected<std::int64_t, db::DbError> sum_bank_transactions_in_range(sqlite3* db,
                                                                        std::string_view scope,
                                                                        std::string_view direction,
                                                                        std::string_view from,
                                                                        std::string_view to) {
  MIREVAST_TRY(auto stmt,
               db::account_statement(db, kSumTransactionsInRange, scope, {direction, from, to}));
  MIREVAST_TRY(const auto sum, db::read_optional_row(stmt, [](const db::Statement& row) {
                 return row.column_optional_int64(0);
               }));
  // There are two layers of optional: the outer is empty when no row came back, the inner when the
  // sum is NULL, which is what SQL returns for a range without bookings. Both become 0.
  return sum.value_or(std::nullopt).value_or(0);
}

// Returns the number of bookings changed. 0 means that no booking has this id in the scope, or
// that the category is not one of its organisation. Choosing the category a booking already has
// still counts as 1, since SQLite counts matched rows, not altered values.
std::expected<int, db::DbError> update_transaction_category(sqlite3* db,
                                                            std::int64_t transaction_id,
                                                            std::int64_t category_id,
                                                            std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kUpdateCategory));
  // The category id is bound twice, once as the new value and once for the EXISTS test; both must
  // be the same id for the test to guard what is written.
  stmt.bind_int64(1, category_id)
      .bind_int64(2, transaction_id)
      .bind_text(3, scope)
      .bind_int64(4, category_id);
  MIREVAST_TRY(stmt.run());
  // The count belongs to the connection's latest completed write, so nothing else may write on it
  // between the run and this line.
  return sqlite3_changes(db);
}

std::expected<std::vector<TransactionCategoryRecord>, db::DbError> load_transaction_categories(
    sqlite3* db) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kLoadCategories));
  stmt.bind_int64(1, db::kDefaultOrganizationId);
  return db::read_typed_rows(stmt, read_transaction_category_row);
}

// An unknown name is an empty optional, not an error, so callers can tell a missing category from
// a failed query.
std::expected<std::optional<std::int64_t>, db::DbError> category_id_named(sqlite3* db,
                                                                          std::string_view name) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kCategoryNamed));
  stmt.bind_int64(1, db::kDefaultOrganizationId).bind_text(2, name);
  MIREVAST_TRY(const auto category, db::read_typed_row(stmt, read_transaction_category_row));
  if (!category) {
    return std::nullopt;
  }
  return category->id;
}

// The id comes from the statement's own RETURNING clause, so no second query is needed to find the
// new row.
std::expected<std::int64_t, db::DbError> insert_bank_import(sqlite3* db,
                                                            const NewBankImport& import) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kInsertImport));
  stmt.bind_int64(1, db::kDefaultOrganizationId)
      .bind_text(2, import.original_filename)
      .bind_text(3, import.storage_path)
      .bind_text(4, import.format)
      .bind_int64(5, import.row_count)
      .bind_text(6, import.source_id)
      .bind_text(7, import.scope);
  return db::returned_id(stmt);
}

// Here a missing row is an error, unlike in category_id_named. The id alone selects the row;
// whether it belongs to a given account is what import_in_scope answers.
std::expected<BankImportRecord, db::DbError> get_bank_import(sqlite3* db, std::int64_t id) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kGetImport));
  stmt.bind_int64(1, id);
  MIREVAST_TRY(auto record, db::read_typed_row(stmt, read_bank_import_row));
  if (!record) {
    return std::unexpected(db::row_not_found_error());
  }
  return std::move(*record);
}

std::expected<bool, db::DbError> import_in_scope(sqlite3* db, std::int64_t id,
                                                 std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::account_row_statement(db, kImportInScope, id, scope));
  MIREVAST_TRY(const auto exists, db::read_optional_row(stmt, [](const db::Statement& row) {
                 return row.column_int64(0) != 0;
               }));
  // SELECT EXISTS yields one row holding 0 or 1, so an unknown id and an import of another scope
  // both arrive as 0; the fallback only covers an empty result.
  return exists.value_or(false);
}

std::expected<void, db::DbError> note_unfinished_cloud_import(sqlite3* db, std::string_view scope,
                                                              std::string_view import_id) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kNoteUnfinished));
  stmt.bind_text(1, scope).bind_text(2, import_id);
  return stmt.run();
}

// Removing a pair that was never noted, or is already gone, deletes nothing and still succeeds, so
// the call can be repeated.
std::expected<void, db::DbError> forget_unfinished_cloud_import(sqlite3* db, std::string_view scope,
                                                                std::string_view import_id) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kForgetUnfinished));
  stmt.bind_text(1, scope).bind_text(2, import_id);
  return stmt.run();
}

// Returns what was noted for this scope and not forgotten since. The query sets no order, so
// callers must not rely on one.
std::expected<std::vector<std::string>, db::DbError> unfinished_cloud_import_ids(
    sqlite3* db, std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kUnfinishedIds));
  stmt.bind_text(1, scope);
  return db::read_rows(stmt, [](const db::Statement& row) { return row.column_text(0); });
}

// Compiles the insert once so that insert can reuse it for each booking. The inserter keeps the
// connection pointer, so the connection has to stay open as long as the inserter is used.
std::expected<TransactionInserter, db::DbError> TransactionInserter::prepare(sqlite3* db) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kInsertTransaction));
  return TransactionInserter(db, std::move(stmt));
}

// True means the booking was added, false that it was skipped: the same booking sent again with
// the same occurrence gives false. SQLite's OR IGNORE also skips a row that breaks a NOT NULL or
// CHECK constraint, so that too would show as false and not as an error.
std::expected<bool, db::DbError> TransactionInserter::insert(
    const NewBankTransaction& transaction) {
  stmt_.bind_int64(1, db::kDefaultOrganizationId)
      .bind_int64(2, transaction.bank_import_id)
      .bind_text(3, transaction.occurred_on)
      .bind_text(4, transaction.description)
      .bind_int64(5, transaction.amount_cents)
      .bind_text(6, transaction.outgoing ? "expense" : "income")
      .bind_optional_int64(7, transaction.category_id)
      .bind_int64(8, transaction.category_confidence_pct)
      .bind_text(9, transaction.scope)
      .bind_int64(10, transaction.occurrence);
  auto done = stmt_.run();
  // The reset comes before the result is looked at, so the statement is ready for the next booking
  // after a failure as well. SQLite refuses new bindings on a statement that has been stepped and
  // not reset. Resetting does not disturb the change count read below.
  stmt_.reset();
  if (!done) {
    return std::unexpected(std::move(done.error()));
  }
  // A row the unique index turned away changes none.
  return sqlite3_changes(db_) > 0;
}

}  // namespace mirevast::banking
