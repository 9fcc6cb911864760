#pragma once
// The reads of the local invoices, their positions and payments, and the removal of a payment.
// Every statement names the caller's account scope (items and payments reach it through their
// invoice), so an invoice of another account, and every one without owner, reads exactly like
// one that does not exist. Each function runs on the connection it is given.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/db_error.hpp"
#include "domains/invoicing/invoice_records.hpp"

namespace mirevast::invoicing {

// Row-not-found when the invoice is not in the scope.
std::expected<InvoiceRecord, db::DbError> get_invoice(sqlite3* db, std::int64_t id,
                                                      std::string_view scope);
std::expected<void, db::DbError> invoice_exists(sqlite3* db, std::int64_t id,
                                                std::string_view scope);

// Every invoice of the account (organisation 1), newest first.
std::expected<std::vector<InvoiceRecord>, db::DbError> list_invoice_records(sqlite3* db,
                                                                            std::string_view scope);

// The same invoices as list_invoice_records, each already written as the JSON object of its
// record (invoice_record_json), beside what its payment state is made from: for a list too
// long to build as values first.
struct WrittenInvoice {
  std::int64_t id = 0;
  std::int64_t total_cents = 0;
  std::optional<std::string> due_on;
  std::string json;
};
std::expected<std::vector<WrittenInvoice>, db::DbError> list_written_invoices(
    sqlite3* db, std::string_view scope);

// In insertion order; none for an invoice of another scope.
std::expected<std::vector<InvoiceItemRecord>, db::DbError> list_invoice_items(
    sqlite3* db, std::int64_t invoice_id, std::string_view scope);

// The invoice an operation created in this scope.
std::expected<std::optional<InvoiceRecord>, db::DbError> find_invoice_by_operation(
    sqlite3* db, std::string_view operation_id, std::string_view scope);

// (invoice id, paid cents) per invoice of the account that has a payment; each sum stops at the
// 64-bit limits (add_payment).
std::expected<std::vector<std::pair<std::int64_t, std::int64_t>>, db::DbError>
paid_totals_by_invoice(sqlite3* db, std::string_view scope);

// The total and currency of an invoice whose scope the caller has proven, and what its
// payments add up to (add_payment).
struct InvoiceBalance {
  std::int64_t total_cents = 0;
  std::string currency;
  std::int64_t paid_cents = 0;
};
std::expected<InvoiceBalance, db::DbError> invoice_balance(sqlite3* db, std::int64_t invoice_id);

// The payment an operation booked on an invoice of this scope.
std::expected<std::optional<InvoicePaymentRecord>, db::DbError> find_payment_by_operation(
    sqlite3* db, std::string_view operation_id, std::string_view scope);

// By id alone (the caller has proven the scope); row-not-found when there is none.
std::expected<InvoicePaymentRecord, db::DbError> get_invoice_payment(sqlite3* db, std::int64_t id);

// By payment date as text, then id.
std::expected<std::vector<InvoicePaymentRecord>, db::DbError> list_invoice_payment_records(
    sqlite3* db, std::int64_t invoice_id, std::string_view scope);

// Records the path of the invoice's latest PDF; row-not-found when the account has no such
// invoice.
std::expected<void, db::DbError> set_invoice_pdf_path(sqlite3* db, std::string_view path,
                                                      std::int64_t id, std::string_view scope);

// Row-not-found when no payment of this scope has the id.
std::expected<void, db::DbError> delete_invoice_payment_row(sqlite3* db, std::int64_t id,
                                                            std::string_view scope);

}  // namespace mirevast::invoicing
