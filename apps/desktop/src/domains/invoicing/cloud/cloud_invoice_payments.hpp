#pragma once
// Booking, removing and listing the payments of a hosted invoice. A booking is a money write:
// it passes the money-write guard, refuses an amount that is not positive, and hands its
// operation id to the backend, which recognises a retry. When the backend cannot be reached
// the booking's outcome is unknown, and its failure says so. Nothing local is written.

#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "domains/invoicing/cloud/cloud_invoice_calls.hpp"
#include "domains/invoicing/cloud/cloud_invoice_lookup.hpp"
#include "domains/invoicing/cloud/invoice_rows.hpp"
#include "domains/invoicing/invoicing_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::invoicing {

// The payment is booked only on an invoice of the account's organisation. `payment`'s
// operation id is the write's.
std::expected<InvoicePaymentRow, InvoicingError> record_cloud_invoice_payment(
    runtime::AppState& state, const NewCloudInvoicePayment& payment);

// Refused unless confirmed, like the local deletion.
std::expected<void, InvoicingError> delete_cloud_invoice_payment(const CloudAccount& account,
                                                                 std::string_view payment_id,
                                                                 bool confirm);

// Ascending payment date, of an invoice of the account's organisation.
std::expected<std::vector<InvoicePaymentRow>, InvoicingError> list_cloud_invoice_payments(
    const CloudAccount& account, std::string_view invoice_id);

}  // namespace mirevast::invoicing
