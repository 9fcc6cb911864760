/*
 * Reads and writes the payouts table through prepared statements, and keeps each lookup, change
 * and deletion inside one scope. Records are read by column name through read_payout, while the
 * JSON list is written straight from the columns by position. create_payout_once joins the search
 * by operation id with the insert, so that a repeated operation gets its first payout back. Engine
 * failures travel up as DbError; domain outcomes such as an overflowing sum or an unknown
 * operation are empty optionals.
 */
#include "domains/payouts/payouts_store.hpp"

#include "base/json_text.hpp"
#include "base/try.hpp"
#include "db/list_window_sql.hpp"
#include "db/named_columns.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"

namespace mirevast::payouts {

namespace {

// The column order is a contract with append_listed_payout, which reads indexes 0 to 11; moving a
// column here means moving its index there. The id breaks ties between payouts of one day, so
// consecutive pages neither repeat nor skip a row of unchanged data. ORDER BY must stay last
// because the window clause is appended to this text.
constexpr std::string_view kListed =
    "SELECT id, organization_id, occurred_on, amount_cents, currency, source, customer_reference,\n"
    "       description, status, invoice_id, created_at, scope FROM payouts\n"
    "         WHERE organization_id = ? AND scope = ? ORDER BY occurred_on DESC, id DESC";
// Both bounds are inclusive: from 2024-03-01 to 2024-03-31 takes in payouts of either day.
// kAmountsInRange repeats the same conditions and placeholder order, so that a period's total
// covers exactly the rows listed for it.
constexpr std::string_view kInRange =
    "SELECT * FROM payouts\n"
    "         WHERE organization_id = ? AND scope = ? AND occurred_on >= ? AND occurred_on <= ?\n"
    "         ORDER BY occurred_on ASC";
// Added up here, not by SUM: the engine fails a sum beyond the 64-bit range like a broken
// statement, and one such row stored would fail every later total.
constexpr std::string_view kAmountsInRange =
    "SELECT amount_cents FROM payouts\n"
    "         WHERE organization_id = ? AND scope = ? AND occurred_on >= ? AND occurred_on <= ?";
// The columns not named here, such as status and created_at, are filled by the table itself.
// RETURNING hands back the stored row, so those values reach the caller without a second query.
constexpr std::string_view kInsert =
    "INSERT INTO payouts\n"
    "            (organization_id, occurred_on, amount_cents, currency, source, "
    "customer_reference,\n"
    "             description, agent_operation_id, scope)\n"
    "         VALUES (?, ?, ?, ?, 'manual', ?, ?, ?, ?) RETURNING *";
// Only day, amount and description can change; currency, customer reference and source stay as
// created.
constexpr std::string_view kUpdate =
    "UPDATE payouts SET occurred_on = ?, amount_cents = ?, description = ? WHERE id = ? AND "
    "scope = ? RETURNING *";

// Going by name makes this fit both SELECT * and RETURNING *, whatever the table's column order.
// The record is filled by position, though: two neighbouring text fields swapped here would still
// compile.
PayoutRecord read_payout(const db::NamedColumns& row) {
  return PayoutRecord{row.int64("id"),
                      row.int64("organization_id"),
                      row.text("scope"),
                      row.text("occurred_on"),
                      row.int64("amount_cents"),
                      row.text("currency"),
                      row.text("source"),
                      row.optional_text("customer_reference"),
                      row.text("description"),
                      row.text("status"),
                      row.optional_int64("invoice_id"),
                      row.text("created_at")};
}

// The column's text as read_payout takes it, NULL as empty; valid until the next step.
std::string_view text_at(const db::Statement& row, int column) {
  // The text call comes before the byte count because it may convert the value, and the count then
  // refers to the converted UTF-8. Taking the length from SQLite also keeps text with an embedded
  // zero byte whole.
  const auto* text = sqlite3_column_text(row.handle(), column);
  return text == nullptr
             ? std::string_view()
             : std::string_view(
                   reinterpret_cast<const char*>(text),
                   static_cast<std::size_t>(sqlite3_column_bytes(row.handle(), column)));
}

void append_text_at(std::string& out, const db::Statement& row, int column) {
  base::append_json_string(out, text_at(row, column));
}

void append_optional_text_at(std::string& out, const db::Statement& row, int column) {
  // The type is asked before the text is read, since SQLite leaves it undefined after a
  // conversion. This keeps NULL, written as null, apart from an empty text, written as "".
  if (sqlite3_column_type(row.handle(), column) == SQLITE_NULL) {
    out += "null";
  } else {
    append_text_at(out, row, column);
  }
}

// A row of kListed as payout_record_json writes the record read_payout makes of it.
void append_listed_payout(std::string& out, const db::Statement& row) {
  // Writes into the output directly, with no PayoutRecord or Json value per row. A new field has
  // to be added here, in kListed and in payout_record_json alike, or the two forms drift apart.
  out += "{\"id\":";
  base::append_json_integer(out, row.column_int64(0));
  out += ",\"organizationId\":";
  base::append_json_integer(out, row.column_int64(1));
  out += ",\"occurredOn\":";
  append_text_at(out, row, 2);
  out += ",\"amountCents\":";
  base::append_json_integer(out, row.column_int64(3));
  out += ",\"currency\":";
  append_text_at(out, row, 4);
  out += ",\"source\":";
  append_text_at(out, row, 5);
  out += ",\"customerReference\":";
  append_optional_text_at(out, row, 6);
  out += ",\"description\":";
  append_text_at(out, row, 7);
  out += ",\"status\":";
  append_text_at(out, row, 8);
  out += ",\"invoiceId\":";
  base::append_json_or_null(out, row.column_optional_int64(9));
  out += ",\"createdAt\":";
  append_text_at(out, row, 10);
  out += ",\"scope\":";
  append_text_at(out, row, 11);
  out += '}';
}

// The view points into the caller's string, so the argument must outlive its use; a temporary
// would leave it dangling.
std::optional<std::string_view> view_of(const std::optional<std::string>& text) {
  return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

}  // namespace

Json payout_record_json(const PayoutRecord& record) {
  return Json{{"id", record.id},
              {"organizationId", record.organization_id},
              {"occurredOn", record.occurred_on},
              {"amountCents", record.amount_cents},
              {"currency", record.currency},
              {"source", record.source},
              {"customerReference", or_null(record.customer_reference)},
              {"description", record.description},
              {"status", record.status},
              {"invoiceId", or_null(record.invoice_id)},
              {"createdAt", record.created_at},
              {"scope", record.scope}};
}

// Sorted by day alone; the tie-break by id belongs to kListed.
std::expected<std::vector<PayoutRecord>, db::DbError> load_payouts(sqlite3* db,
                                                                   std::int64_t organization_id,
                                                                   std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "SELECT * FROM payouts WHERE organization_id = ? AND scope "
                                      "= ? ORDER BY occurred_on DESC"));
  stmt.bind_int64(1, organization_id).bind_text(2, scope);
  return db::read_named_rows(stmt, read_payout);
}

// Without a window the whole list is written. An error in the middle of the rows returns the error
// and drops the partial text, so a caller never gets an unclosed array.
std::expected<std::string, db::DbError> payouts_json_text(
    sqlite3* db, std::int64_t organization_id, std::string_view scope,
    const std::optional<base::ListWindow>& window) {
  // Built once on the first call and kept for the program's life, so the view handed to prepare
  // stays valid.
  static const std::string paged = std::string(kListed) + std::string(db::kWindowClause);
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, window ? std::string_view(paged) : kListed));
  stmt.bind_int64(1, organization_id).bind_text(2, scope);
  if (window) {
    // The window's placeholders start at 3, after organization and scope.
    db::bind_window(stmt, 3, *window);
  }
  std::string text = "[";
  for (;;) {
    MIREVAST_TRY(const bool row, stmt.step());
    if (!row) {
      text += ']';
      return text;
    }
    // A length above 1 means a row already follows the opening bracket, so the comma goes only
    // between rows: no rows give [], two give [{...},{...}].
    if (text.size() > 1) {
      text += ',';
    }
    append_listed_payout(text, stmt);
  }
}

std::expected<std::int64_t, db::DbError> count_payouts(sqlite3* db, std::int64_t organization_id,
                                                       std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db, "SELECT count(*) FROM payouts WHERE organization_id = ? AND scope = ?"));
  stmt.bind_int64(1, organization_id).bind_text(2, scope);
  return db::counted_rows(stmt);
}

std::expected<std::vector<PayoutRecord>, db::DbError> load_payouts_in_range(sqlite3* db,
                                                                            std::string_view scope,
                                                                            std::string_view from,
                                                                            std::string_view to) {
  MIREVAST_TRY(auto stmt, db::account_statement(db, kInRange, scope, {from, to}));
  return db::read_named_rows(stmt, read_payout);
}

// An empty optional means that the total does not fit 64 bits, which is not a database error. A
// period without payouts gives 0.
std::expected<std::optional<std::int64_t>, db::DbError> sum_payouts_in_range(sqlite3* db,
                                                                             std::string_view scope,
                                                                             std::string_view from,
                                                                             std::string_view to) {
  MIREVAST_TRY(auto stmt, db::account_statement(db, kAmountsInRange, scope, {from, to}));
  std::int64_t sum = 0;
  for (;;) {
    MIREVAST_TRY(const bool row, stmt.step());
    if (!row) {
      return sum;
    }
    // With the sum at 9223372036854775807, one more cent reports overflow. The wrapped value left
    // in sum is never used, as the function returns at once.
    if (__builtin_add_overflow(sum, stmt.column_int64(0), &sum)) {
      return std::nullopt;
    }
  }
}

// The scope is part of the lookup, so an id from another scope finds no row.
std::expected<PayoutRecord, db::DbError> get_payout(sqlite3* db, std::int64_t id,
                                                    std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::account_row_statement(
                              db, "SELECT * FROM payouts WHERE id = ? AND scope = ?", id, scope));
  return db::read_one_named_row(stmt, read_payout);
}

// An empty optional says that the operation has no payout in this scope, which callers must keep
// apart from a failed query.
std::expected<std::optional<PayoutRecord>, db::DbError> find_payout_by_operation(
    sqlite3* db, std::string_view scope, std::string_view operation_id) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db, "SELECT * FROM payouts WHERE agent_operation_id = ? AND scope = ?"));
  stmt.bind_text(1, operation_id).bind_text(2, scope);
  MIREVAST_TRY(auto rows, db::read_named_rows(stmt, read_payout));
  if (rows.empty()) {
    return std::nullopt;
  }
  return std::move(rows.front());
}

// A missing operation id is bound as NULL, which SQLite does not count as a duplicate in a unique
// index, so payouts without an operation do not collide over it.
std::expected<PayoutRecord, db::DbError> insert_payout(sqlite3* db, const NewPayout& payout,
                                                       std::optional<std::string_view> operation_id,
                                                       std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kInsert));
  stmt.bind_int64(1, db::kDefaultOrganizationId)
      .bind_text(2, payout.occurred_on)
      .bind_int64(3, payout.amount_cents)
      .bind_text(4, payout.currency)
      .bind_optional_text(5, view_of(payout.customer_reference))
      .bind_text(6, payout.description)
      .bind_optional_text(7, operation_id)
      .bind_text(8, scope);
  return db::read_one_named_row(stmt, read_payout);
}

// The flag in the result is true when the payout was already there. The earlier row is returned as
// stored, without comparing it to the new values: if an operation wrote 5000 cents and comes again
// with 7000, the caller gets the 5000 row and true.
std::expected<CreatedPayout, db::DbError> create_payout_once(
    sqlite3* db, const NewPayout& payout, std::optional<std::string_view> operation_id,
    std::string_view scope) {
  // Without an operation id there is nothing to recognise a repeat by, so two equal calls write
  // two payouts.
  if (operation_id) {
    MIREVAST_TRY(auto earlier, find_payout_by_operation(db, scope, *operation_id));
    if (earlier) {
      return CreatedPayout{std::move(*earlier), true};
    }
  }
  auto inserted = insert_payout(db, payout, operation_id, scope);
  if (inserted) {
    return CreatedPayout{std::move(*inserted), false};
  }
  // Only a unique violation on a call with an operation id can mean a lost race; any other failure
  // goes back as it is.
  if (!operation_id || !db::is_unique_violation(inserted.error())) {
    return std::unexpected(std::move(inserted).error());
  }
  // Another attempt of the operation won the race; without its row here, the refusal stands.
  MIREVAST_TRY(auto winner, find_payout_by_operation(db, scope, *operation_id));
  if (!winner) {
    return std::unexpected(std::move(inserted).error());
  }
  return CreatedPayout{std::move(*winner), true};
}

std::expected<PayoutRecord, db::DbError> update_payout_row(sqlite3* db, std::int64_t id,
                                                           std::string_view scope,
                                                           std::string_view occurred_on,
                                                           std::int64_t amount_cents,
                                                           std::string_view description) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kUpdate));
  stmt.bind_text(1, occurred_on)
      .bind_int64(2, amount_cents)
      .bind_text(3, description)
      .bind_int64(4, id)
      .bind_text(5, scope);
  return db::read_one_named_row(stmt, read_payout);
}

std::expected<void, db::DbError> delete_payout_row(sqlite3* db, std::int64_t id,
                                                   std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::account_row_statement(
                              db, "DELETE FROM payouts WHERE id = ? AND scope = ?", id, scope));
  return db::change_found_row(db, stmt);
}

// Checks the invoice and sets the link in one statement, so the invoice cannot vanish between
// check and write. Payout and invoice must share the scope; if either is missing there, the result
// is 0 and not an error. A link already present is replaced.
std::expected<int, db::DbError> link_payout_to_invoice(sqlite3* db, std::int64_t invoice_id,
                                                       std::int64_t payout_id,
                                                       std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "UPDATE payouts SET invoice_id = ?\n"
                              "WHERE id = ? AND scope = ?\n"
                              "AND EXISTS (SELECT 1 FROM invoices WHERE id = ? AND scope = ?)"));
  // Plain placeholders are numbered by position, so invoice id and scope are each bound twice.
  stmt.bind_int64(1, invoice_id)
      .bind_int64(2, payout_id)
      .bind_text(3, scope)
      .bind_int64(4, invoice_id)
      .bind_text(5, scope);
  MIREVAST_TRY(stmt.run());
  // The count belongs to the connection's latest finished write, so it must be read before another
  // statement changes rows on it.
  return sqlite3_changes(db);
}

}  // namespace mirevast::payouts
