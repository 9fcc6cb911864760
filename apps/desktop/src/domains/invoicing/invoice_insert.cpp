/*
 * Stores a prepared invoice under the next number of its prefix. insert_invoice makes a limited
 * number of attempts, and each runs write_numbered, which reads the counter, inserts the invoice
 * and its items and records the new counter in one transaction. A failed attempt leaves nothing
 * behind, so the next one starts by reading the counter afresh. After the commit the invoice is
 * read back through the store, and that record is what the caller gets.
 */
#include "domains/invoicing/invoice_insert.hpp"

#include <fmt/format.h>

#include <limits>

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"
#include "domains/invoicing/invoice_store.hpp"

namespace mirevast::invoicing {

namespace {

constexpr int kAttempts = 5;

// The largest all-digit counter after "<prefix>-" among the stored numbers; the range on the
// unique index reads only this prefix's numbers ('.' follows '-' in byte order).
constexpr std::string_view kLargestStored =
    "SELECT MAX(CAST(substr(invoice_number, length(?1) + 1) AS INTEGER)) FROM invoices\n"
    "WHERE organization_id = ?2 AND invoice_number >= ?1 AND invoice_number < ?3\n"
    "  AND substr(invoice_number, 1, length(?1)) = ?1\n"
    "  AND length(invoice_number) > length(?1)\n"
    "  AND substr(invoice_number, length(?1) + 1) NOT GLOB '*[^0-9]*'";
constexpr std::string_view kLastGiven =
    "SELECT last_counter FROM invoice_number_counters WHERE organization_id = ? AND prefix = ?";
// The upsert can only raise the counter: with 44 recorded, writing 43 leaves 44 and writing 45
// gives 45.
constexpr std::string_view kRecordGiven =
    "INSERT INTO invoice_number_counters (organization_id, prefix, last_counter) VALUES (?, ?, ?)\n"
    "ON CONFLICT (organization_id, prefix) DO UPDATE\n"
    "SET last_counter = max(last_counter, excluded.last_counter)";
// The status is the literal 'issued', so 26 columns take 25 parameters, and from payout_id on a
// parameter's number is one below its column's position. A new column has to be placed here and in
// the binds of insert_invoice_row alike.
constexpr std::string_view kInsertInvoice =
    "INSERT INTO invoices (organization_id, invoice_number, issued_on, customer_name, "
    "customer_address, tax_rate_bp, subtotal_cents, tax_cents, total_cents, currency, status, "
    "payout_id, service_date_from, service_date_to, due_on, small_business, issuer_tax_number, "
    "issuer_vat_id, buyer_reference, customer_postal_code, customer_city, customer_country_code, "
    "customer_electronic_address, customer_electronic_address_scheme, agent_operation_id, "
    "scope)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'issued', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?) RETURNING id";
constexpr std::string_view kInsertItem =
    "INSERT INTO invoice_items (invoice_id, description, quantity, unit_price_cents, "
    "line_total_cents, tax_rate_bp)\n"
    "VALUES (?, ?, ?, ?, ?, ?)";

// Serves both counter queries. MAX over no matching rows still gives one row, holding NULL, while
// a prefix that was never recorded gives no row; both count as 0, so the first number for 2025 is
// 2025-001.
std::expected<std::int64_t, db::DbError> single_integer(db::Statement& stmt) {
  MIREVAST_TRY(const bool row, stmt.step());
  return row ? stmt.column_optional_int64(0).value_or(0) : 0;
}

std::expected<std::int64_t, db::DbError> last_counter(sqlite3* db, const std::string& prefix) {
  // For the prefix 2025 the range runs from "2025-" up to, but not including, "2025.". The query
  // compares the rest as integers, because as text "999" would sort above "1000", and it passes
  // over a number such as "2025-12a".
  const std::string start = prefix + "-";
  const std::string end = prefix + ".";
  MIREVAST_TRY(auto largest, db::Statement::prepare(db, kLargestStored));
  largest.bind_text(1, start).bind_int64(2, db::kDefaultOrganizationId).bind_text(3, end);
  MIREVAST_TRY(const std::int64_t stored, single_integer(largest));
  MIREVAST_TRY(auto given, db::Statement::prepare(db, kLastGiven));
  given.bind_int64(1, db::kDefaultOrganizationId).bind_text(2, prefix);
  MIREVAST_TRY(const std::int64_t recorded, single_integer(given));
  // Either source may be ahead. With invoices stored up to 41 and 44 recorded, the next number is
  // 45; with 50 stored and 44 recorded, it is 51.
  return std::max(stored, recorded);
}

std::expected<void, db::DbError> record_counter(sqlite3* db, const std::string& prefix,
                                                std::int64_t counter) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kRecordGiven));
  stmt.bind_int64(1, db::kDefaultOrganizationId).bind_text(2, prefix).bind_int64(3, counter);
  return stmt.run();
}

// Bundles what every attempt writes. It holds references and views, not copies, so the arguments
// of insert_invoice must outlive it.
struct Row {
  std::string_view scope;
  const NewInvoiceRequest& request;
  const PreparedInvoice& invoice;
  std::optional<std::int64_t> payout_id;
  std::optional<std::string_view> operation_id;
};

std::expected<std::int64_t, db::DbError> insert_invoice_row(sqlite3* db, const Row& row,
                                                            std::string_view number) {
  const PreparedInvoice& p = row.invoice;
  // Turns an absent text into an absent view, which is stored as NULL, without copying the text.
  auto opt = [](const std::optional<std::string>& text) -> std::optional<std::string_view> {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
  };
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kInsertInvoice));
  // A missing country code is stored as DE, whereas the other absent optional values stay NULL.
  stmt.bind_int64(1, db::kDefaultOrganizationId)
      .bind_text(2, number)
      .bind_text(3, row.request.issued_on)
      .bind_text(4, row.request.customer_name)
      .bind_text(5, row.request.customer_address)
      .bind_int64(6, p.tax_rate_bp)
      .bind_int64(7, p.breakdown.net_cents)
      .bind_int64(8, p.breakdown.tax_cents)
      .bind_int64(9, p.breakdown.gross_cents)
      .bind_text(10, row.request.currency)
      .bind_optional_int64(11, row.payout_id)
      .bind_text(12, p.service_date_from)
      .bind_optional_text(13, opt(p.service_date_to))
      .bind_optional_text(14, opt(p.due_on))
      .bind_int64(15, p.small_business ? 1 : 0)
      .bind_optional_text(16, opt(p.issuer_tax_number))
      .bind_optional_text(17, opt(p.issuer_vat_id))
      .bind_optional_text(18, opt(p.buyer_reference))
      .bind_optional_text(19, opt(p.customer_postal_code))
      .bind_optional_text(20, opt(p.customer_city))
      .bind_text(21, p.customer_country_code.value_or("DE"))
      .bind_optional_text(22, opt(p.customer_electronic_address))
      .bind_optional_text(23, opt(p.customer_electronic_address_scheme))
      .bind_optional_text(24, row.operation_id)
      .bind_text(25, row.scope);
  return db::returned_id(stmt);
}

std::expected<void, db::DbError> insert_items(sqlite3* db, std::int64_t invoice_id,
                                              const PreparedInvoice& invoice) {
  for (const InvoiceLine& line : invoice.lines) {
    MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kInsertItem));
    stmt.bind_int64(1, invoice_id)
        .bind_text(2, line.description)
        .bind_int64(3, line.quantity)
        .bind_int64(4, line.unit_price_cents)
        .bind_int64(5, line.line_total_cents)
        .bind_int64(6, line.tax_rate_bp);
    // An error leaves the loop and fails the surrounding transaction, so no invoice remains with
    // only some of its items.
    MIREVAST_TRY(stmt.run());
  }
  return {};
}

// One attempt in one immediate transaction: counter, invoice row, items, counter record.
std::expected<std::int64_t, db::DbError> write_numbered(sqlite3* db, const Row& row) {
  std::int64_t id = 0;
  const std::string& prefix = row.invoice.number_prefix;
  MIREVAST_TRY(db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(const std::int64_t last, last_counter(db, prefix));
    // Adding one to the largest 64-bit value would overflow, so this is checked before the number
    // is formed. The error is not a unique violation, and insert_invoice therefore returns it
    // without another attempt.
    if (last == std::numeric_limits<std::int64_t>::max()) {
      return std::unexpected(db::DbError{db::DbErrorKind::engine, SQLITE_FULL,
                                         "the invoice counter of " + prefix + " is exhausted"});
    }
    // Sets the id declared outside the lambda; the items need it next, and it is returned only if
    // the transaction succeeds.
    MIREVAST_TRY(id, insert_invoice_row(db, row, format_invoice_number(prefix, last + 1)));
    MIREVAST_TRY(insert_items(db, id, row.invoice));
    // Recorded in the same transaction as the invoice, so a rollback also takes back the counter
    // and the number stays available.
    return record_counter(db, prefix, last + 1);
  }));
  return id;
}

// Tells a repeated operation from a taken number. SQLite names the column in its message, as in
// "UNIQUE constraint failed: invoices.agent_operation_id", and the search ignores ASCII case.
bool names_operation_id(std::string_view message) {
  std::string lower(message);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return lower.find("agent_operation_id") != std::string::npos;
}

}  // namespace

std::string format_invoice_number(std::string_view prefix, std::int64_t counter) {
  return fmt::format("{}-{:03}", prefix, counter);
}

std::expected<InvoiceRecord, InvoicingError> insert_invoice(
    sqlite3* db, std::string_view scope, const NewInvoiceRequest& request,
    const PreparedInvoice& invoice, std::optional<std::int64_t> payout_id,
    std::optional<std::string_view> operation_id) {
  const Row row{scope, request, invoice, payout_id, operation_id};
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    auto written = write_numbered(db, row);
    if (written) {
      // The row is already committed here, so an error from this read does not mean that nothing
      // was stored.
      auto stored = get_invoice(db, *written, scope);
      if (!stored) {
        return std::unexpected(invoicing_error(stored.error()));
      }
      return std::move(*stored);
    }
    if (!db::is_unique_violation(written.error())) {
      return std::unexpected(invoicing_error(written.error()));
    }
    // Another attempt would carry the same operation id and fail again, so this ends the loop.
    // Other unique violations are taken as number collisions and go round once more.
    if (names_operation_id(written.error().message)) {
      return std::unexpected(invoicing_error(InvoicingError::Kind::operation_already_created));
    }
  }
  return std::unexpected(invoicing_error(InvoicingError::Kind::number_unavailable));
}

}  // namespace mirevast::invoicing
