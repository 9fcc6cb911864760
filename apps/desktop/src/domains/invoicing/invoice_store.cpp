/*
 * Holds the SQL for invoices, their positions and payments: single reads, lists, paid sums, and
 * the two writes that remove a payment and note a PDF path. Everything runs on the connection the
 * caller passes in. Whole records come through the by-name readers of invoice_records, while
 * list_written_invoices writes JSON text straight from the row and the sums read their few columns
 * by position. Position and payment records carry no scope, so the queries that check it for them
 * go through the invoice.
 */
#include "domains/invoicing/invoice_store.hpp"

#include <array>

#include "base/try.hpp"
#include "db/json_rows.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"
#include "db/typed_columns.hpp"
#include "domains/invoicing/payments/payment_state.hpp"

namespace mirevast::invoicing {

namespace {

// The members of invoice_record_json in its order.
constexpr std::array<db::JsonMember, 28> kRecordMembers = {{
    {"id", "id", db::Stored::integer},
    {"organizationId", "organization_id", db::Stored::integer},
    {"scope", "scope", db::Stored::text},
    {"invoiceNumber", "invoice_number", db::Stored::text},
    {"issuedOn", "issued_on", db::Stored::text},
    {"customerName", "customer_name", db::Stored::text},
    {"customerAddress", "customer_address", db::Stored::text},
    {"taxRateBp", "tax_rate_bp", db::Stored::integer},
    {"subtotalCents", "subtotal_cents", db::Stored::integer},
    {"taxCents", "tax_cents", db::Stored::integer},
    {"totalCents", "total_cents", db::Stored::integer},
    {"currency", "currency", db::Stored::text},
    {"status", "status", db::Stored::text},
    {"payoutId", "payout_id", db::Stored::optional_integer},
    {"pdfPath", "pdf_path", db::Stored::optional_text},
    {"createdAt", "created_at", db::Stored::text},
    {"serviceDateFrom", "service_date_from", db::Stored::optional_text},
    {"serviceDateTo", "service_date_to", db::Stored::optional_text},
    {"dueOn", "due_on", db::Stored::optional_text},
    {"smallBusiness", "small_business", db::Stored::integer},
    {"issuerTaxNumber", "issuer_tax_number", db::Stored::optional_text},
    {"issuerVatId", "issuer_vat_id", db::Stored::optional_text},
    {"buyerReference", "buyer_reference", db::Stored::optional_text},
    {"customerPostalCode", "customer_postal_code", db::Stored::optional_text},
    {"customerCity", "customer_city", db::Stored::optional_text},
    {"customerCountryCode", "customer_country_code", db::Stored::text},
    {"customerElectronicAddress", "customer_electronic_address", db::Stored::optional_text},
    {"customerElectronicAddressScheme", "customer_electronic_address_scheme",
     db::Stored::optional_text},
}};
// The select list and the writing of a row both come from this one object, so the columns arrive
// in the order in which they are written.
const db::RowObjects& invoice_objects() {
  static const db::RowObjects objects(kRecordMembers);
  return objects;
}

// Places in the select list built from kRecordMembers, counted from 0. Nothing ties them to the
// names: a member inserted before "dueOn" moves it from 18 to 19, and these numbers must follow or
// they point at another column.
constexpr int kIdColumn = 0;
constexpr int kTotalColumn = 10;
constexpr int kDueColumn = 18;
// A first guess in bytes; after the first record the loop takes the room from what it has just
// written.
constexpr std::size_t kFirstRecordRoom = 768;

}  // namespace

// The scope is part of the search, so an invoice of another account matches no row, just like an
// id that does not exist.
std::expected<InvoiceRecord, db::DbError> get_invoice(sqlite3* db, std::int64_t id,
                                                      std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::account_row_statement(
                              db, "SELECT * FROM invoices WHERE id = ? AND scope = ?", id, scope));
  return db::read_one_typed_row(stmt, read_invoice_record_row);
}

// Looks only for the row and does not read the record, so it also succeeds where
// read_invoice_record_row would refuse one of the columns.
std::expected<void, db::DbError> invoice_exists(sqlite3* db, std::int64_t id,
                                                std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::account_row_statement(
                              db, "SELECT id FROM invoices WHERE id = ? AND scope = ?", id, scope));
  MIREVAST_TRY(const bool found, stmt.step());
  if (!found) {
    return std::unexpected(db::row_not_found_error());
  }
  return {};
}

// The caller gives only the scope, and account_statement supplies the organization, so the
// placeholders must stay in this order: organization first, then scope.
std::expected<std::vector<InvoiceRecord>, db::DbError> list_invoice_records(
    sqlite3* db, std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::account_statement(db,
                                                "SELECT * FROM invoices WHERE organization_id = ? "
                                                "AND scope = ? ORDER BY id DESC",
                                                scope));
  return db::read_typed_rows(stmt, read_invoice_record_row);
}

// Selects the same invoices in the same order as list_invoice_records, but keeps each as finished
// JSON text. The id, total and due date are kept beside it because the payment position needs them
// and the text is not parsed again.
std::expected<std::vector<WrittenInvoice>, db::DbError> list_written_invoices(
    sqlite3* db, std::string_view scope) {
  static const std::string sql =
      "SELECT " + invoice_objects().columns() +
      " FROM invoices WHERE organization_id = ? AND scope = ? ORDER BY id DESC";
  MIREVAST_TRY(auto stmt, db::account_statement(db, sql, scope));
  std::vector<WrittenInvoice> invoices;
  // Room for a record about as long as the one before: one allocation per record, not one per
  // doubling of its text.
  std::size_t room = kFirstRecordRoom;
  for (;;) {
    MIREVAST_TRY(const bool row, stmt.step());
    if (!row) {
      return invoices;
    }
    WrittenInvoice invoice;
    invoice.id = stmt.column_int64(kIdColumn);
    invoice.total_cents = stmt.column_int64(kTotalColumn);
    invoice.due_on = stmt.column_optional_text(kDueColumn);
    invoice.json.reserve(room);
    MIREVAST_TRY(invoice_objects().append(invoice.json, stmt));
    // A quarter more than this record: one of 800 bytes gives the next a room of 1000. Taken
    // before the move below, after which the length of the text is no longer defined.
    room = invoice.json.size() + invoice.json.size() / 4;
    invoices.push_back(std::move(invoice));
  }
}

// The join is there for the scope, which only the invoice holds. Selecting ii.* keeps the
// invoice's own columns, such as its id, away from the reader, which goes by name.
std::expected<std::vector<InvoiceItemRecord>, db::DbError> list_invoice_items(
    sqlite3* db, std::int64_t invoice_id, std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::account_row_statement(
                   db,
                   "SELECT ii.* FROM invoice_items ii JOIN invoices i ON i.id = ii.invoice_id\n"
                   "WHERE ii.invoice_id = ? AND i.scope = ? ORDER BY ii.id ASC",
                   invoice_id, scope));
  return db::read_typed_rows(stmt, read_invoice_item_row);
}

// Finding nothing is a normal answer here, an empty optional, and stays distinct from a failed
// lookup, which is an error. Issuing depends on that difference to tell a new operation from a
// repeated one.
std::expected<std::optional<InvoiceRecord>, db::DbError> find_invoice_by_operation(
    sqlite3* db, std::string_view operation_id, std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db, "SELECT * FROM invoices WHERE agent_operation_id = ? AND scope = ?"));
  stmt.bind_text(1, operation_id).bind_text(2, scope);
  return db::read_typed_row(stmt, read_invoice_record_row);
}

// Gives one pair per invoice that has payments, by ascending id; invoices without payments are
// left out, and position_of counts them as 0. Rows (7, 500), (7, 250), (9, 100) become (7, 750),
// (9, 100).
std::expected<std::vector<std::pair<std::int64_t, std::int64_t>>, db::DbError>
paid_totals_by_invoice(sqlite3* db, std::string_view scope) {
  // Summed here, not by SUM(), which fails the whole statement on an overflow; each invoice's
  // payments in booking order, since a sum held at the limit depends on it. The account's
  // invoices come from an index that holds their scope, the payments from one that holds their
  // order and amount: no row is read and nothing is sorted.
  MIREVAST_TRY(auto stmt, db::account_statement(
                              db,
                              "SELECT p.invoice_id, p.amount_cents\n"
                              "  FROM invoice_payments p\n"
                              " WHERE p.invoice_id IN (SELECT id FROM invoices\n"
                              "                         WHERE organization_id = ? AND scope = ?)\n"
                              " ORDER BY p.invoice_id, p.id",
                              scope));
  MIREVAST_TRY(const auto payments, db::read_rows(stmt, [](const db::Statement& row) {
                 return std::pair{row.column_int64(0), row.column_int64(1)};
               }));
  std::vector<std::pair<std::int64_t, std::int64_t>> totals;
  for (const auto& [invoice_id, cents] : payments) {
    // A new total starts when the id changes, which works only because the rows are ordered by
    // invoice; otherwise an invoice could get two entries and paid_by_invoice would keep just the
    // last. The test for empty comes first, as back() on an empty vector is undefined.
    if (totals.empty() || totals.back().first != invoice_id) {
      totals.emplace_back(invoice_id, 0);
    }
    // Goes through add_payment and not a plain +, since signed overflow is undefined in C++.
    totals.back().second = add_payment(totals.back().second, cents);
  }
  return totals;
}

// Reads the total and currency first, then adds up the payments one by one. With a total of 11900
// and payments of 5000 and 2000 the paid sum is 7000; what remains is left to the caller.
std::expected<InvoiceBalance, db::DbError> invoice_balance(sqlite3* db, std::int64_t invoice_id) {
  MIREVAST_TRY(auto invoice, db::Statement::prepare(
                                 db, "SELECT total_cents, currency FROM invoices WHERE id = ?"));
  invoice.bind_int64(1, invoice_id);
  MIREVAST_TRY(auto found, db::read_optional_row(invoice, [](const db::Statement& row) {
                 return InvoiceBalance{row.column_int64(0), row.column_text(1), 0};
               }));
  // Without this an unknown id would look like an invoice on which nothing has been paid.
  if (!found) {
    return std::unexpected(db::row_not_found_error());
  }
  InvoiceBalance balance = std::move(*found);
  MIREVAST_TRY(
      auto payments,
      db::Statement::prepare(db, "SELECT amount_cents FROM invoice_payments WHERE invoice_id = ?"));
  payments.bind_int64(1, invoice_id);
  MIREVAST_TRY(const auto amounts, db::read_rows(payments, [](const db::Statement& row) {
                 return row.column_int64(0);
               }));
  for (const std::int64_t cents : amounts) {
    balance.paid_cents = add_payment(balance.paid_cents, cents);
  }
  return balance;
}

// The operation id stands on the payment and the scope on its invoice, hence the join; as with
// invoices, no match is an empty optional.
std::expected<std::optional<InvoicePaymentRecord>, db::DbError> find_payment_by_operation(
    sqlite3* db, std::string_view operation_id, std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db,
                   "SELECT p.* FROM invoice_payments p JOIN invoices i ON i.id = p.invoice_id\n"
                   "WHERE p.agent_operation_id = ? AND i.scope = ?"));
  stmt.bind_text(1, operation_id).bind_text(2, scope);
  return db::read_typed_row(stmt, read_invoice_payment_row);
}

std::expected<InvoicePaymentRecord, db::DbError> get_invoice_payment(sqlite3* db, std::int64_t id) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db, "SELECT * FROM invoice_payments WHERE id = ?"));
  stmt.bind_int64(1, id);
  return db::read_one_typed_row(stmt, read_invoice_payment_row);
}

// Sorted by the day of payment, then by id within a day. This is not the booking order
// paid_totals_by_invoice adds in: a payment booked second but paid a day earlier comes first here.
std::expected<std::vector<InvoicePaymentRecord>, db::DbError> list_invoice_payment_records(
    sqlite3* db, std::int64_t invoice_id, std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::account_row_statement(
                   db,
                   "SELECT p.* FROM invoice_payments p JOIN invoices i ON i.id = p.invoice_id\n"
                   "WHERE p.invoice_id = ? AND i.scope = ? ORDER BY p.paid_on ASC, p.id ASC",
                   invoice_id, scope));
  return db::read_typed_rows(stmt, read_invoice_payment_row);
}

// SQLite's DELETE takes no join, so the account is checked through a subquery. With the check
// inside the statement, no separate lookup has to come before the delete.
std::expected<void, db::DbError> delete_invoice_payment_row(sqlite3* db, std::int64_t id,
                                                            std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::account_row_statement(
                              db,
                              "DELETE FROM invoice_payments WHERE id = ?\n"
                              "AND invoice_id IN (SELECT id FROM invoices WHERE scope = ?)",
                              id, scope));
  return db::change_found_row(db, stmt);
}

// Bound by hand because the path comes before the id and scope. Only pdf_path changes, so the
// figures fixed at issue stay as they are, and a later document replaces the earlier path.
std::expected<void, db::DbError> set_invoice_pdf_path(sqlite3* db, std::string_view path,
                                                      std::int64_t id, std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db, "UPDATE invoices SET pdf_path = ? WHERE id = ? AND scope = ?"));
  stmt.bind_text(1, path).bind_int64(2, id).bind_text(3, scope);
  return db::change_found_row(db, stmt);
}

}  // namespace mirevast::invoicing
