#pragma once
// Booking a payment on a local invoice. Without an operation id every call books a row. With
// one, the operation books at most one payment: the row and the settling of the write intent of
// that id commit together, and the unique index on the operation id decides between two
// attempts that race, the loser answering the winner's payment. Either way the amount must fit
// in what is still open on the invoice, read in the transaction that writes the payment, so two
// bookings at once cannot pay an invoice twice over.

#include <sqlite3.h>

#include <expected>
#include <string_view>

#include "db/db_error.hpp"
#include "domains/invoicing/invoicing_error.hpp"
#include "domains/invoicing/payments/payment_match.hpp"

namespace mirevast::invoicing {

// In one transaction: the invoice in the scope (row-not-found otherwise), the open amount, the
// insert, the read-back.
std::expected<InvoicePaymentRecord, InvoicingError> insert_invoice_payment(
    sqlite3* db, std::string_view scope, const NewInvoicePayment& payment);

// The stored payment of the operation (reused) or a new one; payment_mismatch when the
// operation holds other values. `intent_scope` is the scope the intent of that id is settled in.
std::expected<RecordedPayment, InvoicingError> record_invoice_payment_once(
    sqlite3* db, std::string_view scope, std::string_view operation_id,
    const NewInvoicePayment& payment, std::string_view intent_scope);

}  // namespace mirevast::invoicing
