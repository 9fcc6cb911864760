/*
 * Decides whether a stored payment answers a repeated request, by comparing the five values a
 * request carries.
 */
#include "domains/invoicing/payments/payment_match.hpp"

namespace mirevast::invoicing {

std::expected<RecordedPayment, InvoicingError> match_existing_payment(
    const InvoicePaymentRecord& stored, const NewInvoicePayment& requested,
    std::string_view operation_id) {
  const bool same = stored.invoice_id == requested.invoice_id &&
                    stored.paid_on == requested.paid_on &&
                    stored.amount_cents == requested.amount_cents &&
                    stored.method == requested.method && stored.note == requested.note;
  if (same) {
    return RecordedPayment{stored, true};
  }
  InvoicingError mismatch =
      invoicing_error(InvoicingError::Kind::payment_mismatch, std::string(operation_id));
  // The error shows what the operation has already booked. When only the note, method or invoice
  // differs, these two equal the requested values.
  mismatch.stored_amount_cents = stored.amount_cents;
  mismatch.stored_paid_on = stored.paid_on;
  return std::unexpected(std::move(mismatch));
}

}  // namespace mirevast::invoicing
