#pragma once
// A local invoice, one of its positions and one payment on it, as the rows of invoices,
// invoice_items and invoice_payments hold them, and the JSON forms the front end receives. An
// issued invoice is a legal document: these records are read, never changed (only the path of
// its latest PDF is written afterwards).

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "base/json.hpp"
#include "db/db_error.hpp"
#include "db/typed_columns.hpp"

namespace mirevast::invoicing {

struct InvoiceRecord {
  std::int64_t id = 0;
  std::int64_t organization_id = 1;
  std::string scope;  // the owning account
  std::string invoice_number;
  std::string issued_on;  // "YYYY-MM-DD"
  std::string customer_name;
  std::string customer_address;
  std::int64_t tax_rate_bp = 0;  // the only rate of its positions, else 0
  std::int64_t subtotal_cents = 0;
  std::int64_t tax_cents = 0;
  std::int64_t total_cents = 0;
  std::string currency;
  std::string status;  // "issued"; older rows may say "draft"
  std::optional<std::int64_t> payout_id;
  std::optional<std::string> pdf_path;
  std::string created_at;  // UTC, "YYYY-MM-DD HH:MM:SS"
  std::optional<std::string> service_date_from;
  std::optional<std::string> service_date_to;
  std::optional<std::string> due_on;
  std::int64_t small_business = 0;  // 1 under § 19 UStG
  std::optional<std::string> issuer_tax_number;
  std::optional<std::string> issuer_vat_id;
  std::optional<std::string> buyer_reference;
  std::optional<std::string> customer_postal_code;
  std::optional<std::string> customer_city;
  std::string customer_country_code;
  std::optional<std::string> customer_electronic_address;
  std::optional<std::string> customer_electronic_address_scheme;

  bool operator==(const InvoiceRecord&) const = default;
};

struct InvoiceItemRecord {
  std::int64_t id = 0;
  std::int64_t invoice_id = 0;
  std::string description;
  std::int64_t quantity = 0;
  std::int64_t unit_price_cents = 0;
  std::int64_t line_total_cents = 0;  // quantity × unit price, as computed at issue
  std::int64_t tax_rate_bp = 0;

  bool operator==(const InvoiceItemRecord&) const = default;
};

struct InvoicePaymentRecord {
  std::int64_t id = 0;
  std::int64_t invoice_id = 0;
  std::string paid_on;
  std::int64_t amount_cents = 0;
  std::string method;
  std::optional<std::string> note;
  std::optional<std::int64_t> bank_transaction_id;
  std::string created_at;  // "" for payments stored before the time was kept
  std::optional<std::string> agent_operation_id;

  bool operator==(const InvoicePaymentRecord&) const = default;
};

// The current row by column name; a missing column, a NULL in a required field or a value of
// another type fails it. Columns the record does not name are ignored.
std::expected<InvoiceRecord, db::DbError> read_invoice_record_row(const db::TypedColumns& row);
std::expected<InvoiceItemRecord, db::DbError> read_invoice_item_row(const db::TypedColumns& row);
std::expected<InvoicePaymentRecord, db::DbError> read_invoice_payment_row(
    const db::TypedColumns& row);

// The 28 members "id" … "customerElectronicAddressScheme", in field order, absent values null,
// "smallBusiness" the number 0 or 1.
Json invoice_record_json(const InvoiceRecord& invoice);
// The same members appended to an object that goes on with members of its own.
void write_invoice_record_members(Json& out, const InvoiceRecord& invoice);
// "id", "invoiceId", "paidOn", "amountCents", "method", "note", "bankTransactionId",
// "createdAt", "agentOperationId".
Json invoice_payment_json(const InvoicePaymentRecord& payment);

}  // namespace mirevast::invoicing
