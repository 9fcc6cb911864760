#pragma once
// The lists of the signed-in account's hosted invoices: plain, with what is paid and open on
// each (from the backend's paid sum per invoice, one request for all), and one invoice's items.
// Plain reads of the backend; the payment state follows the same rule as a local invoice's.

#include <expected>
#include <span>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "domains/invoicing/cloud/cloud_invoice_lookup.hpp"
#include "domains/invoicing/cloud/cloud_invoice_reads.hpp"
#include "domains/invoicing/cloud/invoice_rows.hpp"
#include "domains/invoicing/invoicing_error.hpp"
#include "domains/invoicing/payments/payment_state.hpp"

namespace mirevast::invoicing {

struct CloudInvoiceWithPayments {
  InvoiceRow invoice;
  PaymentPosition position;
};

// The invoice's 21 members, then "paidCents", "remainingCents", "paymentState".
Json cloud_invoice_with_payments_json(const CloudInvoiceWithPayments& entry);

// Each invoice with its paid sum from the totals (0 when it has none; of two entries for one
// invoice the later counts) and its position as of `today`, in the order of `invoices`.
std::vector<CloudInvoiceWithPayments> with_cloud_payments(std::vector<InvoiceRow> invoices,
                                                          std::span<const CloudPaidTotal> totals,
                                                          std::string_view today);

// Newest first.
std::expected<std::vector<InvoiceRow>, InvoicingError> list_cloud_invoices(
    const CloudAccount& account);

// The newest `limit` invoices and the backend's count of all of them, in one request.
std::expected<InvoicePage, InvoicingError> list_cloud_invoice_page(const CloudAccount& account,
                                                                   std::uint64_t limit);

// Two requests, the invoices and then the paid totals; today is the machine's local date.
std::expected<std::vector<CloudInvoiceWithPayments>, InvoicingError>
list_cloud_invoices_with_payments(const CloudAccount& account);

// Ascending item id, of an invoice of the account's organisation.
std::expected<std::vector<InvoiceItemRow>, InvoicingError> list_cloud_invoice_items(
    const CloudAccount& account, std::string_view invoice_id);

}  // namespace mirevast::invoicing
