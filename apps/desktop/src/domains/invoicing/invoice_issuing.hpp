#pragma once
// Issuing one local invoice for one account, and the create command's body around it. The
// invoice is a legal document: its number, totals, tax position and the issuer's tax identity
// are fixed on the row when it is written. A repeated operation id answers the invoice the
// operation already made, whatever the repeat asks for, before anything else is looked at;
// every invoice actually created leaves the audit entry "invoice_created". Linking the payout is
// best effort and never undoes the invoice. In the shipped mode the local-write guard refuses
// every call.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "domains/invoicing/invoice_records.hpp"
#include "domains/invoicing/invoicing_error.hpp"
#include "domains/invoicing/new_invoice.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::invoicing {

// What issuing answers, locally (a row id) or in the cloud (a hosted id).
struct IssuedInvoice {
  std::string invoice_number;
  std::string currency;
  std::variant<std::int64_t, std::string> id;
  std::int64_t subtotal_cents = 0;
  std::int64_t tax_cents = 0;
  std::int64_t total_cents = 0;
  bool reused = false;  // an earlier call of the operation had created it; nothing was written
};

// Every refusal before the insert carries write_refused, except a failed lookup of the
// operation's earlier invoice: that one cannot tell whether the operation wrote.
std::expected<IssuedInvoice, InvoicingError> issue_invoice(
    runtime::AppState& state, std::string_view scope, const NewInvoiceRequest& request,
    std::optional<std::int64_t> payout_id, std::optional<std::string_view> operation_id);

// The create command's body: the money-write guard binds the write to the account, then
// issue_invoice, then the stored invoice as read back.
std::expected<InvoiceRecord, InvoicingError> create_invoice(
    runtime::AppState& state, const NewInvoiceRequest& request,
    std::optional<std::int64_t> payout_id, std::optional<std::string_view> operation_id);

}  // namespace mirevast::invoicing
