#pragma once
// The bodies of the payment commands of local invoices, shared with the agent. Booking is a
// money write: it passes the money-write guard and the local-write guard, refuses amounts that
// are not positive, books once per operation id and settles that operation's write intent with
// the payment. Nothing here looks at the invoice's total: what is paid and open is derived when
// invoices are listed.

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "domains/invoicing/invoice_records.hpp"
#include "domains/invoicing/invoicing_error.hpp"
#include "domains/invoicing/payments/payment_match.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::invoicing {

// The stored payment, new or the operation's earlier one (the answer does not tell which).
std::expected<InvoicePaymentRecord, InvoicingError> record_invoice_payment(
    runtime::AppState& state, const NewInvoicePayment& payment,
    std::optional<std::string_view> operation_id);

// Removes one payment of the account after the user's confirmation.
std::expected<void, InvoicingError> delete_invoice_payment(runtime::AppState& state,
                                                           std::int64_t payment_id, bool confirm);

// The payments of one invoice by date, then id; none for an invoice of another account.
std::expected<std::vector<InvoicePaymentRecord>, InvoicingError> list_invoice_payments(
    runtime::AppState& state, std::int64_t invoice_id);

}  // namespace mirevast::invoicing
