#pragma once
// The lists of the account's local invoices, plain and with what is paid and open on each. Plain
// reads: they pass no local-write guard, so they answer in every mode, also where the local
// database is only a read cache.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.hpp"
#include "domains/invoicing/invoice_records.hpp"
#include "domains/invoicing/invoice_store.hpp"
#include "domains/invoicing/invoicing_error.hpp"
#include "domains/invoicing/payments/payment_state.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::invoicing {

struct InvoiceWithPayments {
  InvoiceRecord invoice;
  PaymentPosition position;
};

// The invoice's 28 members, then "paidCents", "remainingCents", "paymentState".
Json invoice_with_payments_json(const InvoiceWithPayments& entry);

// Each invoice with its paid sum from the totals (0 when it has none) and its position as of
// `today`, in the order of `invoices`.
std::vector<InvoiceWithPayments> with_payments(
    std::vector<InvoiceRecord> invoices,
    std::span<const std::pair<std::int64_t, std::int64_t>> paid_totals, std::string_view today);

// The account's invoices, newest first, as the carrier (base/json_text) of the JSON text of a
// list of their records; and the same with payments, from two statements whatever the number of
// invoices, as of the machine's local date. The text holds what json_list writes over the
// records and with_payments; it is written straight from the rows into the carrier, since a
// list of thousands of invoices built as values first costs more than its reads, and a copy of
// its megabytes as much as writing it.
std::expected<Json, InvoicingError> invoices_json(runtime::AppState& state);
std::expected<Json, InvoicingError> invoices_with_payments_json(runtime::AppState& state);

// The list with payments from its two reads, as of `today`.
Json invoices_with_payments_json(const std::vector<WrittenInvoice>& invoices,
                                 std::span<const std::pair<std::int64_t, std::int64_t>> paid_totals,
                                 std::string_view today);

}  // namespace mirevast::invoicing
