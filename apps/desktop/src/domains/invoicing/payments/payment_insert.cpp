/*
 * Books a payment in an immediate transaction that checks the open amount, inserts the row and
 * reads it back, so no other writer can change the balance between check and insert. The
 * transaction can only report a DbError, so a refused amount leaves it through a separate optional
 * that is looked at first. With an operation id the stored payment is searched beforehand, and
 * again after a refusal or a unique violation, because another attempt may have booked it
 * meanwhile.
 */
#include "domains/invoicing/payments/payment_insert.hpp"

#include <optional>
#include <string>

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "domains/invoicing/invoice_store.hpp"
#include "domains/invoicing/payments/payment_state.hpp"
#include "domains/write_intents/write_intent_store.hpp"

namespace mirevast::invoicing {

namespace {

// RETURNING hands back the new row's id from the insert itself. SQLite's datetime('now') is in
// UTC.
constexpr std::string_view kInsert =
    "INSERT INTO invoice_payments\n"
    "            (invoice_id, paid_on, amount_cents, method, note, bank_transaction_id,\n"
    "             agent_operation_id, created_at)\n"
    "         VALUES (?, ?, ?, ?, ?, ?, ?, datetime('now')) RETURNING id";

std::expected<std::int64_t, db::DbError> insert_row(sqlite3* db, const NewInvoicePayment& payment,
                                                    std::optional<std::string_view> operation_id) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kInsert));
  // Parameters count from 1 in the order of the column list. An absent note is stored as null, an
  // empty one as empty text. SQLite treats nulls in a unique index as distinct, so bookings
  // without an operation id do not collide.
  stmt.bind_int64(1, payment.invoice_id)
      .bind_text(2, payment.paid_on)
      .bind_int64(3, payment.amount_cents)
      .bind_text(4, payment.method)
      .bind_optional_text(
          5, payment.note ? std::optional<std::string_view>(*payment.note) : std::nullopt)
      .bind_optional_int64(6, std::nullopt)
      .bind_optional_text(7, operation_id);
  return db::returned_id(stmt);
}

// A refusal before anything is written: the amount is more than the invoice has open.
std::expected<void, InvoicingError> fits_open_amount(sqlite3* db,
                                                     const NewInvoicePayment& payment) {
  auto balance = invoice_balance(db, payment.invoice_id);
  if (!balance) {
    return std::unexpected(invoicing_error(balance.error()));
  }
  // With a total of 10000 and 7500 paid, 2500 is open: a payment of 2500 passes, one of 2501 is
  // refused and the error carries 2500. With nothing open, every positive amount is refused.
  const std::int64_t open = open_cents(balance->total_cents, balance->paid_cents);
  if (payment.amount_cents <= open) {
    return {};
  }
  InvoicingError refused =
      refused_write(invoicing_error(InvoicingError::Kind::amount_above_open, balance->currency));
  refused.stored_amount_cents = open;
  return std::unexpected(std::move(refused));
}

// Inside a transaction: the refusal is kept aside and a plain error rolls the work back.
std::expected<void, db::DbError> within_open_amount(sqlite3* db, const NewInvoicePayment& payment,
                                                    std::optional<InvoicingError>& refusal) {
  if (auto fits = fits_open_amount(db, payment); !fits) {
    refusal = std::move(fits).error();
    // This error only makes the transaction fail; its code and text reach no caller, since both
    // callers test the refusal first. A failed balance read takes the same way out.
    return std::unexpected(db::DbError{db::DbErrorKind::engine, SQLITE_ABORT, "refused"});
  }
  return {};
}

// The intent's state only follows the payment; whether it changed is not this write's concern.
void settle_intent(sqlite3* db, std::string_view intent_scope, std::string_view operation_id,
                   std::int64_t payment_id) {
  (void)write_intents::settle_write_intent_row(db, intent_scope, operation_id,
                                               std::to_string(payment_id));
}

std::expected<RecordedPayment, InvoicingError> found_again(sqlite3* db, std::string_view scope,
                                                           std::string_view operation_id,
                                                           const NewInvoicePayment& payment,
                                                           std::string_view intent_scope,
                                                           const db::DbError& violation) {
  auto found = find_payment_by_operation(db, operation_id, scope);
  if (!found) {
    return std::unexpected(invoicing_error(found.error()));
  }
  // The outer result tells whether the lookup ran, the inner optional whether it found a row.
  // Without a row the violation is not explained by this operation and is itself the answer.
  if (!*found) {
    return std::unexpected(invoicing_error(violation));
  }
  settle_intent(db, intent_scope, operation_id, (*found)->id);
  return match_existing_payment(**found, payment, operation_id);
}

}  // namespace

std::expected<InvoicePaymentRecord, InvoicingError> insert_invoice_payment(
    sqlite3* db, std::string_view scope, const NewInvoicePayment& payment) {
  std::optional<InvoicingError> refusal;
  InvoicePaymentRecord written;
  auto committed = db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    // The balance is read by invoice id alone, so this check is what ties the payment to the
    // scope.
    MIREVAST_TRY(invoice_exists(db, payment.invoice_id, scope));
    MIREVAST_TRY(within_open_amount(db, payment, refusal));
    MIREVAST_TRY(const std::int64_t id, insert_row(db, payment, std::nullopt));
    MIREVAST_TRY(written, get_invoice_payment(db, id));
    return {};
  });
  // A refusal also leaves committed as an error, so testing committed first would report a
  // database failure instead of the amount.
  if (refusal) {
    return std::unexpected(std::move(*refusal));
  }
  if (!committed) {
    return std::unexpected(invoicing_error(committed.error()));
  }
  return written;
}

std::expected<RecordedPayment, InvoicingError> record_invoice_payment_once(
    sqlite3* db, std::string_view scope, std::string_view operation_id,
    const NewInvoicePayment& payment, std::string_view intent_scope) {
  if (auto exists = invoice_exists(db, payment.invoice_id, scope); !exists) {
    return std::unexpected(invoicing_error(exists.error()));
  }
  auto stored = find_payment_by_operation(db, operation_id, scope);
  if (!stored) {
    return std::unexpected(invoicing_error(stored.error()));
  }
  // A repeat is answered from the stored row without opening a transaction or looking at the open
  // amount, which this very payment may have used up.
  if (*stored) {
    auto matched = match_existing_payment(**stored, payment, operation_id);
    if (matched) {
      settle_intent(db, intent_scope, operation_id, (*stored)->id);
    }
    return matched;
  }
  InvoicePaymentRecord written;
  std::optional<InvoicingError> refusal;
  auto committed = db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(within_open_amount(db, payment, refusal));
    MIREVAST_TRY(const std::int64_t id, insert_row(db, payment, operation_id));
    // Unlike in settle_intent, an error counts here: it undoes the insert, so no payment is kept
    // whose intent could not be settled.
    MIREVAST_TRY(
        write_intents::settle_write_intent_row(db, intent_scope, operation_id, std::to_string(id)));
    MIREVAST_TRY(written, get_invoice_payment(db, id));
    return {};
  });
  // An attempt that raced this one may have booked the operation and so used up the open
  // amount: its payment is the answer.
  if (refusal) {
    // Say two attempts of one operation book 10000 on an invoice with 10000 open. The second
    // starts its transaction after the first commits, finds 0 open and is refused before its
    // insert can meet the unique index. The lookup turns that into the first one's payment; if it
    // fails or finds nothing, the refusal stands.
    auto landed = find_payment_by_operation(db, operation_id, scope);
    if (landed && *landed) {
      settle_intent(db, intent_scope, operation_id, (*landed)->id);
      return match_existing_payment(**landed, payment, operation_id);
    }
    return std::unexpected(std::move(*refusal));
  }
  if (!committed) {
    // The other outcome of a race: with 10000 open and 4000 booked by the first attempt, the
    // second still fits the open amount and is stopped only by the unique index.
    if (db::is_unique_violation(committed.error())) {
      return found_again(db, scope, operation_id, payment, intent_scope, committed.error());
    }
    return std::unexpected(invoicing_error(committed.error()));
  }
  return RecordedPayment{std::move(written), false};
}

}  // namespace mirevast::invoicing
