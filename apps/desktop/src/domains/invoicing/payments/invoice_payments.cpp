/*
 * Books, deletes and lists the payments of local invoices: every entry point obtains the account
 * scope before it takes a pooled connection, and hands both to the store functions. Booking passes
 * the checks of booking_scope, loads the invoice in that scope and then writes through book. An
 * audit entry follows a write that has already succeeded, so it never decides the outcome.
 */
#include "domains/invoicing/payments/invoice_payments.hpp"

#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/account/local_write_block.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/invoicing/invoice_store.hpp"
#include "domains/invoicing/payments/payment_insert.hpp"
#include "domains/invoicing/payments/payment_request.hpp"
#include "domains/write_intents/money_write_guard.hpp"
#include "logging/correlation.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::invoicing {

namespace {

constexpr std::string_view kPaymentCommerce = "commerce";

// Everything a booking checks before it writes; each refusal says nothing was written.
std::expected<std::string, InvoicingError> booking_scope(
    runtime::AppState& state, const NewInvoicePayment& payment,
    std::optional<std::string_view> operation_id) {
  // The scope of the whole booking is drawn from this authorisation, so it has to come before the
  // other checks.
  MIREVAST_TRY(const auto authorisation, from_result(write_intents::authorise_money_write(
                                             state, operation_id, "invoice_payment_local")));
  auto scope = write_intents::require_owned_scope(authorisation);
  if (!scope) {
    return std::unexpected(refused_write(invoicing_error(std::move(scope).error())));
  }
  if (auto blocked =
          account::block_local_business_write(state.pool, kPaymentCommerce, state.runtime_mode)) {
    return std::unexpected(refused_write(invoicing_error(std::move(*blocked))));
  }
  // check_payment_request marks its own refusals as nothing written, so they are passed on without
  // another refused_write.
  MIREVAST_TRY(check_payment_request(payment.amount_cents, payment.paid_on, payment.method));
  return std::move(*scope);
}

std::expected<RecordedPayment, InvoicingError> book(sqlite3* db, std::string_view scope,
                                                    const NewInvoicePayment& payment,
                                                    std::optional<std::string_view> operation_id) {
  // The payment's scope serves as the intent's scope too, hence it is passed twice. Without an id
  // no repeat can be recognised, so two equal calls store two rows and reused is false.
  if (operation_id) {
    return record_invoice_payment_once(db, scope, *operation_id, payment, scope);
  }
  MIREVAST_TRY(InvoicePaymentRecord stored, insert_invoice_payment(db, scope, payment));
  return RecordedPayment{std::move(stored), false};
}

}  // namespace

std::expected<InvoicePaymentRecord, InvoicingError> record_invoice_payment(
    runtime::AppState& state, const NewInvoicePayment& payment,
    std::optional<std::string_view> operation_id) {
  const auto flow = logging::start_correlation_flow(logging::CorrelationFlow::invoice_operation);
  // The span stays entered until the function returns, so the checks, the write and the audit all
  // run inside it.
  const logging::SpanScope entered(flow.span);
  MIREVAST_TRY(const std::string scope, booking_scope(state, payment, operation_id));
  auto connection = state.pool->acquire();
  // Up to the loading of the invoice no payment has been written, which is why these failures are
  // wrapped in refused_write. An error from book is passed on as it comes.
  if (!connection) {
    return std::unexpected(refused_write(invoicing_error(connection.error())));
  }
  sqlite3* const db = connection->get();
  auto invoice = get_invoice(db, payment.invoice_id, scope);
  if (!invoice) {
    return std::unexpected(refused_write(invoicing_error(invoice.error())));
  }
  NewInvoicePayment request = payment;
  request.invoice_id = invoice->id;
  MIREVAST_TRY(RecordedPayment recorded, book(db, scope, request, operation_id));
  // A reused payment was stored by an earlier attempt; an entry for it here would log a second
  // booking for one row.
  if (!recorded.reused) {
    audit::audit_committed_write(db, scope, "invoice_payment_recorded", "invoice", invoice->id,
                                 std::nullopt);
  }
  return std::move(recorded.payment);
}

std::expected<void, InvoicingError> delete_invoice_payment(runtime::AppState& state,
                                                           std::int64_t payment_id, bool confirm) {
  // The block is tested before the confirmation, so a blocked account gets that error even when
  // confirm is false.
  if (auto blocked =
          account::block_local_business_write(state.pool, kPaymentCommerce, state.runtime_mode)) {
    return std::unexpected(invoicing_error(std::move(*blocked)));
  }
  if (!confirm) {
    return std::unexpected(invoicing_error(InvoicingError::Kind::deletion_unconfirmed));
  }
  MIREVAST_TRY(const std::string scope, from_result(account::require_write_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  // An error returns at once, so the audit entry is written only after a delete that reported
  // success.
  MIREVAST_TRY(from_result(delete_invoice_payment_row(connection.get(), payment_id, scope)));
  // The payment is gone whatever happens here; a missing entry is logged, not reported.
  audit::audit_committed_write(connection.get(), scope, "invoice_payment_deleted",
                               "invoice_payment", payment_id, std::nullopt);
  return {};
}

std::expected<std::vector<InvoicePaymentRecord>, InvoicingError> list_invoice_payments(
    runtime::AppState& state, std::int64_t invoice_id) {
  // Reading asks for the write scope as well and fails without one, but it does not pass the
  // local-write block.
  MIREVAST_TRY(const std::string scope, from_result(account::require_write_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  return from_result(list_invoice_payment_records(connection.get(), invoice_id, scope));
}

}  // namespace mirevast::invoicing
