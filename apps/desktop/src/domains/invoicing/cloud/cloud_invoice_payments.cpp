/*
 * Books, deletes and lists payments of hosted invoices on top of the backend calls. A booking
 * passes the guard and the request check, then needs an access token, then the invoice lookup, and
 * only then inserts the row; each step ends the booking when it fails. Its errors are sorted by
 * whether the write was refused beforehand or may have happened. Listing shares the invoice
 * lookup, while deletion depends on the caller's confirmation.
 */
#include "domains/invoicing/cloud/cloud_invoice_payments.hpp"

#include "base/try.hpp"
#include "domains/invoicing/cloud/cloud_invoice_reads.hpp"
#include "domains/invoicing/payments/payment_request.hpp"
#include "domains/write_intents/money_write_guard.hpp"
#include "logging/correlation.hpp"

namespace mirevast::invoicing {

namespace {

// The guard and the amount, before anything is asked of the backend.
std::expected<write_intents::WriteAuthorisation, InvoicingError> authorised_booking(
    runtime::AppState& state, const NewCloudInvoicePayment& payment) {
  MIREVAST_TRY(auto authorisation,
               from_result(write_intents::authorise_money_write(state, payment.agent_operation_id,
                                                                "invoice_payment_cloud")));
  // Runs after the guard, so an unauthorised write fails with the guard's error even when its
  // amount is wrong too.
  MIREVAST_TRY(check_payment_request(payment.amount_cents, payment.paid_on, payment.method));
  return authorisation;
}

std::expected<InvoicePaymentRow, InvoicingError> book_cloud_payment(
    const CloudAccount& account, const NewCloudInvoicePayment& payment) {
  auto invoice = require_cloud_invoice(account, payment.invoice_id);
  if (!invoice) {
    // Nothing has been inserted at this point, so a missing invoice is a definite refusal. Other
    // lookup errors pass on unchanged for the caller to classify.
    if (invoice.error().kind == InvoicingError::Kind::invoice_not_found) {
      return std::unexpected(refused_write(std::move(invoice).error()));
    }
    return std::unexpected(std::move(invoice).error());
  }
  return from_result(insert_cloud_invoice_payment(account.settings, account.access_token, payment));
}

}  // namespace

std::expected<InvoicePaymentRow, InvoicingError> record_cloud_invoice_payment(
    runtime::AppState& state, const NewCloudInvoicePayment& payment) {
  const auto flow = logging::start_correlation_flow(logging::CorrelationFlow::invoice_operation);
  // Named, so that the scope lasts until the function returns and covers all steps below.
  const logging::SpanScope entered(flow.span);
  MIREVAST_TRY(const auto authorisation, authorised_booking(state, payment));
  auto access_token = write_intents::require_cloud_account(authorisation);
  if (!access_token) {
    return std::unexpected(refused_write(invoicing_error(std::move(access_token).error())));
  }
  // The account holds a reference to the settings and a view of the token, so both locals must
  // outlive this call.
  auto booked = book_cloud_payment({authorisation.settings, *access_token}, payment);
  if (!booked) {
    return std::unexpected(unconfirmed_when_unreachable(std::move(booked).error()));
  }
  return std::move(*booked);
}

std::expected<void, InvoicingError> delete_cloud_invoice_payment(const CloudAccount& account,
                                                                 std::string_view payment_id,
                                                                 bool confirm) {
  if (!confirm) {
    return std::unexpected(invoicing_error(InvoicingError::Kind::deletion_unconfirmed));
  }
  // The arguments select the backend call of the same name, which takes settings and token; this
  // is not a recursion.
  return from_result(
      delete_cloud_invoice_payment(account.settings, account.access_token, payment_id));
}

std::expected<std::vector<InvoicePaymentRow>, InvoicingError> list_cloud_invoice_payments(
    const CloudAccount& account, std::string_view invoice_id) {
  // Only the check matters here, the row is dropped: the payments read filters by invoice id alone
  // and knows no organisation.
  MIREVAST_TRY(require_cloud_invoice(account, invoice_id));
  return from_result(
      fetch_cloud_invoice_payments(account.settings, account.access_token, invoice_id));
}

}  // namespace mirevast::invoicing
